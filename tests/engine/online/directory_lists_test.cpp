/*
 * Tests how downloaded directory lines are split into a school list and a member list with its
 * header, and how school names are sorted and compared. Lines before the first "***" become
 * schools, de-duplicated and sorted. The first non-marker line after that marker is the header. A
 * later marker is dropped together with the line that follows it, and every other line becomes a
 * member.
 */
#include "engine/online/directory_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace billora {
namespace {

using Lines = std::vector<std::string>;

TEST(DirectoryLists, MarkerSplitsSchoolsFromMembers) {
  struct Case {
    const char* name;
    Lines lines;
    Lines schools;
    Lines members;
    std::string header = "";
  };
  // For example, in "several markers" H2 after the second marker is dropped while M2 is kept.
  // Without any marker, all lines are schools and the header stays empty.
  const Case cases[] = {
      {"one marker",
       {"S1", "S3", "S2", "S1", "***", "H", "M1", "M2"},
       {"S1", "S2", "S3"},
       {"M1", "M2"},
       "H"},
      {"no marker", {"B", "A"}, {"A", "B"}, {}},
      {"several markers",
       {"S", "***", "H1", "M1", "***", "H2", "M2", "***"},
       {"S"},
       {"M1", "M2"},
       "H1"},
      {"markers in a row", {"S", "***", "***", "X", "M"}, {"S"}, {"M"}, "X"},
      {"marker first", {"***", "H", "M"}, {}, {"M"}, "H"},
      {"empty", {}, {}, {}},
  };
  for (const Case& c : cases) {
    const DirectoryLists lists = SplitDirectory(c.lines);
    EXPECT_EQ(lists.school_list, c.schools) << c.name;
    EXPECT_EQ(lists.member_list, c.members) << c.name;
    EXPECT_EQ(lists.member_list_header, c.header) << c.name;
  }
}

TEST(DirectoryLists, SchoolsSortCaseInsensitivelyWithAccentsByTheirLetter) {
  // Case is ignored and Á sorts as A, so Ács precedes Ady by c < d, while Örs follows both
  // o-words.
  Lines schools = {"\xD6rs",  // Örs
                   "orsolya",
                   "Ady",
                   "\xC1"
                   "cs",  // Ács
                   "ady",
                   "Pet\xF5"
                   "fi",
                   "oszt\xE1k",
                   "b"};
  SortSchoolList(schools);
  // "ady" repeats "Ady" but for case and is dropped; o < ö < p.
  EXPECT_EQ(schools, (Lines{"\xC1"
                            "cs",
                            "Ady", "b", "orsolya", "oszt\xE1k", "\xD6rs",
                            "Pet\xF5"
                            "fi"}));
  // Accented letters match regardless of case, but here an accented letter does not match its
  // plain one.
  EXPECT_TRUE(
      SchoolNamesEqual("\xC1rp\xE1"
                       "d",
                       "\xE1RP\xC1"
                       "D"));
  EXPECT_FALSE(
      SchoolNamesEqual("\xC1rp\xE1"
                       "d",
                       "Arpad"));
}

}  // namespace
}  // namespace billora
