#pragma once
// A work typed in a word processor, read for evaluation from what the office
// conversion left behind: the converted document's text and, unless the
// document is set in Courier New 12, the word processor's own screen lines.
// The line table is rebuilt so that its lines are the lines the student saw.

#include <string>
#include <vector>

#include "engine/records/work_analysis.h"
#include "engine/text/display_lines.h"

namespace billora {

struct ConvertedWorkInput {
  // The converted document as the editor loaded it (CP1250, CR LF): the text
  // of "tmp2.rtf" on the Courier route, of "tmp.rtf" otherwise.
  std::string editor_text;
  bool courier_route = false;  // a newer office and a Courier New 12 document
  // The document's page-header lines (CP1250); on the Courier route they go
  // above the text.
  std::vector<std::string> header_lines;
  // The word processor's screen lines ("tmp.txt", CP1250): body lines first,
  // then the page-header lines once at the end. Not used on the Courier route.
  std::vector<std::string> layout_lines;
};

// Screen lines a layout line longer than this is split into.
inline constexpr int kLayoutLineSplitFrom = 112;
// Where a split is looked for (1-based positions) and where it is forced.
inline constexpr int kLayoutSplitSearchStart = 95;
inline constexpr int kLayoutSplitLimit = 109;

// The work as the word-processor route prepares it: the line table, hyphen
// flags, enter-use, and the display text with "¶" at paragraph ends and line
// breaks where the word processor broke its lines. `width` is the editor's
// line width before the word processor's lines are reproduced.
StoredWorkAnalysis AnalyseConvertedWork(const ConvertedWorkInput& input,
                                        int width = kTypingWidth);

// Splits one over-long layout line into parts of at most kLayoutSplitLimit
// characters; a line shorter than kLayoutLineSplitFrom comes back whole.
std::vector<std::string> SplitLayoutLine(const std::string& line);

// The end of the typed text as the editor shows it (`editor_lines` are its
// display lines), to be found again among the word processor's lines: the
// last line that is neither empty nor a single space, within the last 15;
// under 5 characters with the last 11 of the line before in front, over 30
// only its last 20.
std::string TailMark(const std::vector<std::string>& editor_lines);

}  // namespace billora
