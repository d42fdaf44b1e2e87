#pragma once
// A work's entry in a daily file, as the task-series history copies it out:
// the header line, the work's evaluation rows and the closing row, without
// the summary under them. Positions count one character per paragraph
// break, as the editor and the progress records count them.

#include <string_view>
#include <vector>

namespace billora {

struct TextRange {
  int start = 0;
  int end = 0;  // exclusive
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The entry that begins at `start` in a daily file's `text` (paragraphs
// separated by "\n"): from `start` to the end of its last row. The entry
// ends before the first empty row, the first row of three spaces (the
// closing row) or the next row that begins with the student's name (after
// two spaces or not: the next work's header). The blank rows right under a
// header row belong to it. Empty when `start` is outside the text.
TextRange WorkEntryRange(std::string_view text, int start,
                         std::string_view student_name);

// The blank rows under each work's header line in the history view's
// `text`: for every row that begins with the student's name (after two
// spaces or not), the empty rows and rows of two spaces right under it (at
// most two), each with its paragraph break. In text order.
std::vector<TextRange> HeaderBlankRows(std::string_view text,
                                       std::string_view student_name);

}  // namespace billora
