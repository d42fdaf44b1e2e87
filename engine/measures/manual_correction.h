#pragma once
// A teacher overrules the error count of single rows of an evaluation
// document: the row's prefix gets the new count, the total is worked out
// again from all row prefixes, and one corrected summary stands below the
// document, replaced by every further correction. A note line per
// correction stays above it, so the document keeps the history.
//
// Lines are the document's lines (CP1250, no line ends). Offsets count the
// characters of a CR LF text, two per line end, as the editor's text does.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace billora {

inline constexpr std::string_view kCorrectionNoteLabel =
    "  Hibasz\xE1m jav\xEDtva a ";
inline constexpr std::string_view kCorrectedSummaryTitle =
    "  *** JAV\xCDTOTT \xC9RT\xC9KEL\xC9S ***";
inline constexpr std::string_view kCorrectedSummaryEnd = "            ******";
// Characters coloured from the start of the correction block on: more than
// any number of notes and a summary take.
inline constexpr int kCorrectionColourLength = 3200;
// A next row closer than this to the correction block is not selected.
inline constexpr std::size_t kNextRowMargin = 10;

// The count the dialog starts from: the selection's first character, "0"
// for a space (a row without errors has a blank prefix).
std::string ShownLineErrors(std::string_view selection);

// A row with errors: its first ">" is its second character.
bool HasErrorPrefix(std::string_view line);

// The correction block starts at the first note line; without one, after
// the last line. `line` may thus equal the number of lines.
struct CorrectionBlock {
  int line = 0;
  std::size_t offset = 0;
};
CorrectionBlock FindCorrectionBlock(const std::vector<std::string>& lines);

// New count and ">": what replaces the selected prefix.
std::string CorrectedPrefix(std::string_view new_errors);

// The sum of the leading counts of every line longer than 2 characters
// with an error prefix.
int CorrectedErrorTotal(const std::vector<std::string>& lines);

struct CorrectionInput {
  int line = 0;  // 0-based line of the corrected row
  std::string old_errors;
  std::string new_errors;
  int keystrokes = 0;  // the evaluated keystrokes, unchanged by corrections
  bool correction_device = true;  // the grade scale
};

// The note line and the corrected summary for `total_errors` errors.
std::vector<std::string> CorrectedSummaryLines(const CorrectionInput& input,
                                               int total_errors);

// What a correction does to the lines after the prefix was rewritten: an
// earlier corrected summary (title to end line) goes; without one an empty
// line separates the new lines from the document.
struct SummaryReplacement {
  int remove_first = -1;  // -1: nothing to remove
  int remove_last = -1;
  int total_errors = 0;
  std::vector<std::string> appended;  // the empty line first, when added
};
SummaryReplacement PlanCorrectedSummary(const std::vector<std::string>& lines,
                                        const CorrectionInput& input);

std::vector<std::string> ApplySummaryReplacement(
    std::vector<std::string> lines, const SummaryReplacement& replacement);

// The row whose prefix is selected after a correction: the next row with
// errors below `line`, when it lies more than kNextRowMargin characters
// before the correction block. None: the caret steps back one character.
std::optional<int> NextRowToCorrect(const std::vector<std::string>& lines,
                                    int line, std::size_t block_offset);

}  // namespace billora
