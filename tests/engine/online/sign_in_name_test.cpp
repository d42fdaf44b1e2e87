/*
 * Checks how sign-in names are built. An anonymous name is N followed by five numbers written
 * without leading zeros. A member's name stays whole for adults and is cut to initials otherwise.
 * SignInFromMemberLine splits a semicolon-separated member line into a MemberSignIn.
 */
#include "engine/online/sign_in_name.h"

#include <gtest/gtest.h>

namespace billora {
namespace {

TEST(AnonymousSignInName, FiguresWithoutLeadingZeros) {
  // 3, 5, 9, 7 and 42 are joined with no separators and no padding, giving N359742.
  EXPECT_EQ(AnonymousSignInName(3, 5, 9, 7, 42), "N359742");
  EXPECT_EQ(AnonymousSignInName(12, 31, 23, 59, 999), "N12312359999");
  EXPECT_EQ(AnonymousSignInName(1, 1, 0, 0, 0), "N11000");
}

TEST(MemberSignInName, AdultsByNameOthersByInitials) {
  struct Case {
    const char* what;
    const char* name;
    bool adult;
    const char* expected;
  };
  // The minor cases trace the initials rule. One leading space is dropped. The first character is
  // taken, then the one after the first space. A space with nothing after it adds nothing, so "
  // Kiss Anna" gives a space followed by K. Accented letters are single bytes and are kept as they
  // are.
  const Case cases[] = {
      {"minor", "Ruzide Zeze", false, "RZ"},
      {"adult keeps the full name", "Ruzide Zeze", true, "Ruzide Zeze"},
      {"adult keeps its spaces", " Nagy Bela ", true, " Nagy Bela "},
      {"one leading space dropped", " Kiss Anna", false, "KA"},
      {"a second leading space stays", "  Kiss Anna", false, " K"},
      {"two trailing spaces dropped", "Kiss  ", false, "K"},
      {"a space with nothing after it", "Kiss   ", false, "K"},
      {"first space only", "Kiss Anna Maria", false, "KA"},
      {"no space", "Madonna", false, "M"},
      {"accented letters",
       "\xC1rva \xD6"
       "d\xF6n",
       false, "\xC1\xD6"},
      {"empty", "", false, ""},
  };
  for (const Case& c : cases) {
    MemberFields member;
    member.name = c.name;
    member.adult = c.adult;
    EXPECT_EQ(MemberSignInName(member), c.expected) << c.what;
  }
}

TEST(SignInFromMemberLine, FillsTheSignIn) {
  struct Case {
    const char* what;
    const char* line;
    MemberSignIn expected;
  };
  // Fields are id, name, adult marker, teacher, school and category. A teacher of - counts as
  // none, and an empty category becomes teszt.
  const Case cases[] = {
      {"minor with a teacher",
       "PK00000001;Ruzide Zeze;;Varga Ildi;Bolyai;KOZ",
       {true, "RZ", "Bolyai", "Varga Ildi", "KOZ"}},
      {"adult without a teacher",
       "PK00000002;Nagy Bela;Nagykoru;-;Petofi;FELN",
       {true, "Nagy Bela", "Petofi", "", "FELN"}},
      {"empty category",
       "PK00000003;Fekete Lili;;;Korosi;",
       {true, "FL", "Korosi", "", "teszt"}},
  };
  for (const Case& c : cases) {
    const MemberSignIn got = SignInFromMemberLine(c.line);
    EXPECT_EQ(got.signed_in, c.expected.signed_in) << c.what;
    EXPECT_EQ(got.sign_in_name, c.expected.sign_in_name) << c.what;
    EXPECT_EQ(got.school, c.expected.school) << c.what;
    EXPECT_EQ(got.teacher, c.expected.teacher) << c.what;
    EXPECT_EQ(got.category, c.expected.category) << c.what;
  }
}

}  // namespace
}  // namespace billora
