/*
 * Tests character comparison of one work line with one etalon line. The Compare helper fills an
 * EvaluationTables with the work line, a following work line and a single etalon line. It then
 * runs CompareCharacters on row 1 and turns that row's marks into a caret string with trailing
 * spaces trimmed. A parameterised table pairs each kind of typing slip with the expected row text
 * and marked columns. Two further tests show that etalon text left past the end of the work is
 * starred only when another work line follows.
 */
#include "engine/measures/char_compare.h"

#include <gtest/gtest.h>

#include <string>

namespace billora {
namespace {

// One table case. The name is streamed into the failure message. Because the helper trims trailing
// spaces from the caret string, an empty `marked` means no column is marked.
struct CompareCase {
  const char* name;
  const char* work;
  const char* etalon;
  const char* row;     // the row text the comparison writes
  const char* marked;  // "^" under every marked column
};

// Compares `work` (not the work's last line) with `etalon` into row 1.
std::pair<std::string, std::string> Compare(const std::string& work,
                                            const std::string& etalon,
                                            bool last_line = false) {
  EvaluationTables t;
  t.work_lines[1] = work;
  t.work_lines[2] = "a következő sor";
  t.work_line_count = last_line ? 1 : 2;
  t.etalon_lines[1] = etalon;
  t.etalon_line_count = 1;
  // The width is the work's length plus 9, e.g. 18 for "egy ketto".
  t.display_width = static_cast<int>(work.size()) + 9;
  CompareCharacters(t, 1, 1, 1, etalon);
  std::string marked;
  // Marks are 1-based over the row's length, so mark c belongs to character c-1 of rows[1]. A star
  // inserted for a left-out letter lengthens the row and gets a mark column of its own.
  for (size_t c = 1; c <= t.rows[1].size(); ++c)
    marked += t.marks[1][c] ? '^' : ' ';
  while (!marked.empty() && marked.back() == ' ') marked.pop_back();
  return {t.rows[1], marked};
}

class CharCompareTable : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CharCompareTable, WritesRowAndMarks) {
  const CompareCase& c = GetParam();
  auto [row, marked] = Compare(c.work, c.etalon);
  EXPECT_EQ(row, c.row) << c.name;
  EXPECT_EQ(marked, c.marked) << c.name;
}

// The cases fix the row conventions. A left-out letter is inserted as "*" and marked, e.g. "harm"
// against "harom" becomes "har*m" with the caret at column 14. An extra or wrong letter stays as
// typed and only its column is marked. A wrong space shows as "_", a doubled space is not marked,
// and a skipped word becomes one star per letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharCompareTable,
    ::testing::Values(
        CompareCase{"identical", "egy ketto harom", "egy ketto harom",
                    "egy ketto harom", ""},
        CompareCase{"substituted letter", "egy ketta harom negy",
                    "egy ketto harom negy", "egy ketta harom negy",
                    "        ^"},
        CompareCase{"letter left out", "egy ketto harm negy",
                    "egy ketto harom negy", "egy ketto har*m negy",
                    "             ^"},
        CompareCase{"extra letter", "egy kettoo harom negy",
                    "egy ketto harom negy", "egy kettoo harom negy",
                    "         ^"},
        CompareCase{"two letters left out", "egy ketto hom negy ot",
                    "egy ketto harom negy ot", "egy ketto h**om negy ot",
                    "           ^^"},
        CompareCase{"three letters left out", "egy ketto hm negy ot",
                    "egy ketto harom negy ot", "egy ketto h***m negy ot",
                    "           ^^^"},
        CompareCase{"wrong space shown as underscore", "egy ke to harom negy",
                    "egy ketto harom negy", "egy ke_to harom negy", "      ^"},
        CompareCase{"double space tolerated", "egy ketto  harom negy",
                    "egy ketto harom negy", "egy ketto  harom negy", ""},
        CompareCase{"skipped word", "egy harom negy ot hat",
                    "egy ketto harom negy ot hat",
                    "egy ***** harom negy ot hat", "    ^^^^^"},
        CompareCase{"misspelt word", "egy kxyzw harom negy",
                    "egy ketto harom negy", "egy kxyzw harom negy",
                    "     ^^^^"},
        CompareCase{"extra first word", "xyz egy ketto harom negy ot",
                    "egy ketto harom negy ot", "xyz egy ketto harom negy ot",
                    "^^^"},
        // The hyphen itself is not marked; the letters it stands for are.
        CompareCase{"hyphen at the line end", "egy ketto harom ne-",
                    "egy ketto harom negy", "egy ketto harom ne-*",
                    "                   ^"}));

// The etalon's " harom" past the work's end is written as a space and five stars, all six columns
// 10 to 15 marked, because a next work line exists.
TEST(CharCompare, EtalonLeftOverIsStarredWhenTheNextLineGoesOn) {
  auto [row, marked] = Compare("egy ketto", "egy ketto harom");
  EXPECT_EQ(row, "egy ketto *****");
  EXPECT_EQ(marked, "         ^^^^^^");
}

// With a work line count of 1 the same shortfall leaves the row exactly as typed and marks
// nothing.
TEST(CharCompare, LastLineLeavesTheUntypedRestAlone) {
  auto [row, marked] =
      Compare("egy ketto", "egy ketto harom", /*last_line=*/true);
  EXPECT_EQ(row, "egy ketto");
  EXPECT_EQ(marked, "");
}

}  // namespace
}  // namespace billora
