/*
 * Pins the exact kind and CP1250 text of each shell message built by the message functions. It
 * also checks that a ShellDialogs with no callbacks set neither shows nor confirms anything. Most
 * messages begin with a line break and end with the path or file name they are given.
 */
#include "engine/shell/shell_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// The texts are compared with their UTF-8 spelling, so a slip in the CP1250
// escapes shows.
TEST(ShellMessages, AccessMessagesAreExact) {
  const std::string folder = "/data/";
  // The folder is placed after a blank line, at the end of the text.
  EXPECT_EQ(FolderAccessError(folder),
            (ShellMessage{MessageKind::kError,
                          Utf8ToCp1250("\r\nA felhasználónak nincs hozzáférése "
                                       "az alábbi mappához:\r\n\r\n/data/")}));
  // The text is the same as FolderAccessError; only the kind differs, which is a warning.
  EXPECT_EQ(DataRootAccessWarning(folder),
            (ShellMessage{MessageKind::kWarning,
                          Utf8ToCp1250("\r\nA felhasználónak nincs hozzáférése "
                                       "az alábbi mappához:\r\n\r\n/data/")}));
  // Unlike the access messages, this one ends with two extra line breaks after the folder.
  EXPECT_EQ(
      DataRootPermissionError(folder),
      (ShellMessage{MessageKind::kError,
                    Utf8ToCp1250("\r\nA felhasználónak nincs jogosultsága az "
                                 "alábbi mappákhoz:\r\n\r\n/data/\r\n\r\n")}));
  EXPECT_EQ(FolderMissingError(folder),
            (ShellMessage{MessageKind::kError,
                          Utf8ToCp1250("\r\nAz alábbi mappa nem létezik, vagy "
                                       "nem elérhető:\r\n\r\n/data/")}));
  // The message takes no arguments, and its kind is an error even though it is used as a question.
  EXPECT_EQ(SevereAccessErrorsQuestion(),
            (ShellMessage{MessageKind::kError,
                          Utf8ToCp1250("\r\nSúlyos hozzáférési hibák miatt "
                                       "javasolt\r\n\r\na programból való "
                                       "azonnali kilépés!\r\n")}));
  // Here the path comes first and there are no leading line breaks.
  EXPECT_EQ(
      SettingsFileNotAccessible("/s/TANULO.DAT"),
      (ShellMessage{MessageKind::kError,
                    Utf8ToCp1250("/s/TANULO.DAT fájl nem hozzáférhető!")}));
}

TEST(ShellMessages, RetryQuestionAndStatusTextsAreExact) {
  // The retry question uses the information kind, with the path on its own line.
  EXPECT_EQ(NotReachableRetryQuestion("/x/a.rtf"),
            (ShellMessage{MessageKind::kInformation,
                          Utf8ToCp1250("/x/a.rtf\r\nnem elérhető. Újabb "
                                       "próbálkozás?")}));
  // The argument true means the access check failed, and false gives the success text.
  EXPECT_EQ(
      AccessStatusText(true),
      Utf8ToCp1250("Hiba történt! Nics hozzáférése a Billora mappákhoz!"));
  EXPECT_EQ(AccessStatusText(false),
            Utf8ToCp1250("Hozzáférési jogosultságok rendben"));
}

TEST(ShellMessages, UnsetCallbacksDropMessagesAndAnswerNo) {
  // A default-constructed ShellDialogs: Show on it does nothing, and Ask answers false.
  const ShellDialogs silent;
  silent.Show(FolderAccessError("/x/"));
  EXPECT_FALSE(silent.Ask(SevereAccessErrorsQuestion()));
}

}  // namespace
}  // namespace billora
