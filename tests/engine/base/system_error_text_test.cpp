/*
 * Tests SystemErrorText, which maps an errno value to a message; expected phrases are written in
 * UTF-8 and the returned text is passed through Cp1250ToUtf8 before it is compared or traced.
 */
#include "engine/base/system_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

#include "engine/text/cp1250.h"
#include "tests/support/english_words.h"

namespace billora {
namespace {

// The failures a student's save, a full disk or a lost network folder give.
constexpr int kNamed[] = {ENOENT, EACCES, EPERM,        ENOSPC, EDQUOT,
                          EROFS,  EISDIR, ENOTDIR,      EEXIST, EFBIG,
                          EIO,    EMFILE, ENAMETOOLONG, ENOMEM, EBUSY};

TEST(SystemErrorText, NamesEveryCommonFailureInHungarian) {
  std::set<std::string> phrases;
  for (const int error_number : kNamed) {
    const std::string text = SystemErrorText(error_number);
    SCOPED_TRACE(Cp1250ToUtf8(text));
    EXPECT_FALSE(text.empty());
    // The fallback phrase for unlisted numbers contains this word, so finding it would mean a
    // listed number missed its own phrase.
    EXPECT_EQ(text.find("rendszerhiba"), std::string::npos) << error_number;
    EXPECT_TRUE(test::EnglishWordsIn(text).empty());
    // Collecting the phrases in a set lets the count below catch two numbers that share a text.
    phrases.insert(text);
  }
  // Only the two kinds of refused right share a phrase.
  EXPECT_EQ(phrases.size(), std::size(kNamed) - 1);
  EXPECT_EQ(SystemErrorText(EPERM), SystemErrorText(EACCES));
}

TEST(SystemErrorText, ExactPhrasesOfTheUsualOnes) {
  EXPECT_EQ(Cp1250ToUtf8(SystemErrorText(ENOENT)),
            "nincs ilyen fájl vagy mappa");
  EXPECT_EQ(Cp1250ToUtf8(SystemErrorText(EACCES)), "nincs hozzá jogosultság");
  EXPECT_EQ(Cp1250ToUtf8(SystemErrorText(ENOSPC)), "megtelt a lemez");
}

// ECHILD is outside kNamed, so it takes the fallback, which keeps the number in parentheses.
TEST(SystemErrorText, AnUnlistedValueKeepsItsNumber) {
  const std::string text = SystemErrorText(ECHILD);
  EXPECT_EQ(Cp1250ToUtf8(text),
            "ismeretlen rendszerhiba (kód: " + std::to_string(ECHILD) + ")");
}

}  // namespace
}  // namespace billora
