/*
 * Tests how the editor's day-file text is cut into work entries and which blank rows under headers
 * are found. Rows come from the shared day fixture and are joined by single newlines.
 * PositionOfRow turns a row index into the character offset that WorkEntryRange takes and
 * HeaderBlankRows returns. Cut reads a TextRange back out of the text. Both functions are given
 * the student's name.
 */
#include "engine/records/work_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/records/day_file_fixture.h"

namespace billora {
namespace {

using day_fixture::Cp;
using day_fixture::Work;

// The day file's text as the editor holds it: one "\n" per paragraph.
std::string EditorText(const std::vector<std::string>& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) text += '\n';
    text += rows[i];
  }
  return text;
}

int PositionOfRow(const std::vector<std::string>& rows, std::size_t row) {
  int position = 0;
  // Each earlier row adds its length plus one for the newline that EditorText put after it.
  for (std::size_t i = 0; i < row; ++i) position += rows[i].size() + 1;
  return position;
}

std::string Cut(const std::string& text, TextRange range) {
  // The end of a TextRange is exclusive, so end - start is the length.
  return text.substr(range.start, range.end - range.start);
}

const std::string kName = Cp("Kiss Anna");

Work Exercise(const char* label, std::vector<std::string> typed) {
  Work work;
  work.speed = 80;
  work.keystrokes = 60;
  work.exercise = label;
  work.typed = std::move(typed);
  return work;
}

TEST(WorkEntry, CoversTheHeaderAndTheWorkUpToTheClosingRow) {
  const std::vector<std::string> rows = day_fixture::DayRows(
      {Exercise("1.1", {"asdf jkl"}), Exercise("1.2", {"fdsa lkj", "jjj"})});
  const std::string text = EditorText(rows);
  // The second entry's header follows the first one's summary.
  const std::size_t second = 11;
  // Both headers read the same, so only the start offset tells the two entries apart.
  ASSERT_EQ(rows[second], rows[0]);

  const TextRange first = WorkEntryRange(text, 0, kName);
  // The range stops before the newline after the last typed row, leaving the closing row out.
  EXPECT_EQ(Cut(text, first), rows[0] + "\n\n\n  asdf jkl    42");
  const int start = PositionOfRow(rows, second);
  EXPECT_EQ(Cut(text, WorkEntryRange(text, start, kName)),
            rows[second] + "\n\n\n  fdsa lkj    42\n  jjj    42");
}

TEST(WorkEntry, AnEntryWithoutHeaderEndsAtTheNextHeader) {
  // Kept lines at the top: no header above the typed text, and the closing
  // row lost; the next work's header ends the entry.
  std::vector<std::string> rows = {"  asdf    42", "  jkl    42"};
  rows.push_back("  " + kName + "   9.A    2024.03.15. 10:05:00");
  rows.push_back("  ");
  const std::string text = EditorText(rows);
  // The entry ends before the newline that precedes the next header, so the header's trailing
  // blank row is not included.
  EXPECT_EQ(Cut(text, WorkEntryRange(text, 0, kName)),
            "  asdf    42\n  jkl    42");
}

TEST(WorkEntry, AStartOutsideTheTextCopiesNothing) {
  const std::string text =
      EditorText(day_fixture::DayRows({Exercise("1.1", {"a"})}));
  // An offset equal to the text length, or a negative one, gives the default empty range.
  EXPECT_EQ(WorkEntryRange(text, static_cast<int>(text.size()), kName),
            TextRange{});
  EXPECT_EQ(WorkEntryRange(text, -1, kName), TextRange{});
}

TEST(WorkEntry, BlankRowsUnderEachHeaderLine) {
  const std::vector<std::string> rows = {std::string(26, ' ') + "1.1",
                                         kName + "   9.A",
                                         "",
                                         "  ",
                                         "  asdf    42",
                                         "",
                                         "  " + kName + "   9.A",
                                         "  ",
                                         "  jkl    42",
                                         kName + " utolso"};
  const std::string text = EditorText(rows);
  // rows[2] and rows[3] both lie under the header in rows[1], and rows[7] lies under the header in
  // rows[6]. Each range covers one blank row with its newline, from its start to the next row's
  // start. rows[5] follows a typed row and is not reported.
  const std::vector<TextRange> blanks = HeaderBlankRows(text, kName);
  ASSERT_EQ(blanks.size(), 3u);
  EXPECT_EQ(blanks[0],
            (TextRange{PositionOfRow(rows, 2), PositionOfRow(rows, 3)}));
  EXPECT_EQ(blanks[1],
            (TextRange{PositionOfRow(rows, 3), PositionOfRow(rows, 4)}));
  EXPECT_EQ(blanks[2],
            (TextRange{PositionOfRow(rows, 7), PositionOfRow(rows, 8)}));
  // An empty row under an ordinary row stays.
  EXPECT_TRUE(
      HeaderBlankRows(EditorText({"  asdf", "", "  jkl"}), kName).empty());
}

}  // namespace
}  // namespace billora
