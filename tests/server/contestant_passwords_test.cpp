// The rules of contestant passwords: which made-up passwords are refused and
// why, and what new random ones are drawn from.

#include "server/lib/content/contestant_passwords.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

struct Case {
  const char* password;  // UTF-8
  const char* id;
  PasswordWeakness weakness;
};

TEST(ContestantPasswords, EachRuleRefusesWhatAGuesserTriesFirst) {
  using enum PasswordWeakness;
  const Case cases[] = {
      // The walkthrough's passwords fell to a list of fruit.
      {"alma5", "VA1234", kWord},
      {"korte", "VB2025", kWord},
      {"szilv", "VC0007", kWord},         // the first 5 letters of "szilva"
      {"K\xC3\xB6rTe", "VB2025", kWord},  // KörTe: case and accents aside
      {"4kedd", "VX7K2Q", kWord},
      {"qmxvb", "VX7K2Q", kOneKind},
      {"QMXVB", "VX7K2Q", kOneKind},
      {"48264", "VX7K2Q", kOneKind},
      {"\xC3\xA1\xC3\xA9\xC3\xB3pk", "VX7K2Q", kOneKind},  // áéópk
      {"Xx7x7", "VX7K2Q", kFewCharacters},
      {"Qabc9", "VX7K2Q", kSequence},
      {"Q987x", "VX7K2Q", kSequence},                       // backwards
      {"7weR#", "VX7K2Q", kSequence},                       // a keyboard row
      {"k9\xC3\x96\xC3\xBC\xC3\xB3", "VX7K2Q", kSequence},  // k9Öüó: after 9
      {"x7k2M", "VX7K2Q", kFromId},
      {"Qx7\xC3\xA9K", "VX7K2Q", kNone},  // Qx7éK
      {"b\xC3\xBAza5", "VA1234", kNone},  // búza5: not on the short list
      {"Hm4g\xC3\x9C", "VA1234", kNone},  // Hm4gÜ
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContestantPasswordWeakness(Utf8ToCp1250(c.password),
                                         Utf8ToCp1250(c.id)),
              c.weakness)
        << c.password;
  }
}

TEST(ContestantPasswords, TheAlphabetHas64CharactersAndNoLookAlikes) {
  const std::string alphabet = Utf8ToCp1250(kContestantPasswordAlphabet);
  ASSERT_EQ(alphabet.size(), 64u);  // one CP1250 byte each: 6 bits
  EXPECT_EQ(std::set<char>(alphabet.begin(), alphabet.end()).size(), 64u);
  // 0 O o, 1 l I, í, ő ű, y z (swapped on an English layout).
  const std::string left_out = Utf8ToCp1250(
      "0Oo1lI\xC3\xAD\xC3\x8D\xC5\x91\xC5\x90\xC5\xB1\xC5\xB0yzYZ");
  for (const char c : left_out) {
    EXPECT_EQ(alphabet.find(c), std::string::npos)
        << Cp1250ToUtf8(std::string(1, c));
  }
}

TEST(ContestantPasswords, NewPasswordsAreStrongAndUseTheWholeAlphabet) {
  const std::string alphabet = Utf8ToCp1250(kContestantPasswordAlphabet);
  std::map<char, int> counts;
  std::set<std::string> made;
  constexpr int kDraws = 2000;
  for (int i = 0; i < kDraws; ++i) {
    const Expected<std::string> password = NewContestantPassword("VX7K2Q");
    ASSERT_TRUE(password) << password.error();
    ASSERT_EQ(password->size(), kContestantPasswordCharacters);
    EXPECT_EQ(ContestantPasswordWeakness(*password, "VX7K2Q"),
              PasswordWeakness::kNone)
        << Cp1250ToUtf8(*password);
    for (const char c : *password) {
      ASSERT_NE(alphabet.find(c), std::string::npos);
      ++counts[c];
    }
    made.insert(*password);
  }
  EXPECT_GT(made.size(), kDraws - 2u);
  // 10,000 characters: about 156 of each; a character never or seldom drawn
  // means part of the alphabet is lost.
  ASSERT_EQ(counts.size(), 64u);
  for (const auto& [c, count] : counts) {
    EXPECT_GT(count, 80) << Cp1250ToUtf8(std::string(1, c));
    EXPECT_LT(count, 250) << Cp1250ToUtf8(std::string(1, c));
  }
}

TEST(ContestantPasswords, EveryWeaknessHasItsOwnText) {
  using enum PasswordWeakness;
  std::set<std::string_view> texts;
  for (const PasswordWeakness weakness :
       {kNone, kWord, kOneKind, kFewCharacters, kSequence, kFromId}) {
    EXPECT_FALSE(PasswordWeaknessText(weakness).empty());
    texts.insert(PasswordWeaknessText(weakness));
  }
  EXPECT_EQ(texts.size(), 6u);
}

}  // namespace
}  // namespace billora
