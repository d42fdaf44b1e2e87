/*
 * Pins the exact wording of the evaluation's fixed messages and of those built from a path or file
 * names. Each message is converted from CP1250 to UTF-8 and compared whole, so spacing, CRLF
 * breaks and accented letters all have to match.
 */
#include "engine/measures/evaluation_messages.h"

#include <gtest/gtest.h>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

TEST(EvaluationMessages, TextsAreExactlyTheProgramsOwn) {
  EXPECT_EQ(Cp1250ToUtf8(kUnusableWorkMessage),
            "          Javíthatatlan!\r\n\r\nMegfelelő dolgozatot és etalont "
            "jelölt ki?");
  EXPECT_EQ(Cp1250ToUtf8(kNoAccessMessage),
            "\r\nHozzáférési jogosultság hiányzik, vagy egyéb hiba történt!\r\n"
            "Célszerű a megírtakat elmenteni!\r\n");
  EXPECT_EQ(Cp1250ToUtf8(kTooFewKeystrokesMessage),
            "\r\nA kevés leütésszám miatt a munka nem javítható!\r\n"
            "A feladatot újra ki kell jelölni!\r\n");
  // The path is placed unchanged between the fixed lines, with an empty line before it and a CRLF
  // after it.
  EXPECT_EQ(Cp1250ToUtf8(BackupSavedMessage("/a/Temp.RTF")),
            "\r\nA program biztonsági mentést végzett az alábbi "
            "fájlba:\r\n\r\n/a/Temp.RTF\r\n");
  EXPECT_EQ(Cp1250ToUtf8(BackupFailedMessage("/a/Temp.RTF")),
            "\r\nA program nem tudott biztonsági mentést végezni az alábbi "
            "fájlba:\r\n\r\n"
            "/a/Temp.RTF\r\n");
  // Both names are shown as given even when they are equal, and the last line has no closing CRLF.
  EXPECT_EQ(Cp1250ToUtf8(SameFileRefusal("a.rtf", "a.rtf")),
            "A kért értékelés nem hajtható végre!\r\n\r\n   A kijelölt "
            "dolgozat: a.rtf\r\n"
            "   A kijelölt etalon:     a.rtf");
  EXPECT_EQ(Cp1250ToUtf8(WriteAccessErrorQuestion("/d")),
            "Hozzáférési hiba.\r\nA program nem tud írni az alábbi "
            "könyvtárba:\r\n/d\r\n\r\n"
            "Kilépés a programból");
}

}  // namespace
}  // namespace billora
