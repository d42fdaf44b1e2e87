#pragma once
// The header block the evaluation puts above a typed work, and the
// page-header lines taken over from a work typed in a word processor. All
// texts are CP1250; dates and times come in as ready texts in the system's
// default date-and-time format.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace billora {

inline constexpr std::string_view kWorkEndedLabel = "Dolgozat befejezve: ";
inline constexpr std::string_view kClockChangedLine =
    "A rendszerid\xF5 v\xE1ltozott";
// The title line puts the date at this column or, after a longer title, one
// space after it.
inline constexpr std::size_t kTitleColumn = 37;
inline constexpr std::size_t kHeaderLineLength = 115;
// Word conversions may start with empty lines; no more than this many are
// taken away.
inline constexpr int kMaxLeadingEmptyLines = 4;

enum class HeaderForm {
  kNone,         // nothing above the typed text
  kHeaderLines,  // form A: the header lines of a downloaded text
  kTitleLine,    // form B: the student's title and the evaluation time
};

struct EvaluationHeaderInput {
  // FejlecMemo: the header lines prepared when the text was downloaded.
  std::vector<std::string> header_lines;
  std::string title;            // the student's window title (TitleName)
  std::string end_time;         // when the writing ended
  std::string evaluation_time;  // now
  bool etalon_downloaded = false;
  bool task_series = false;
  bool clock_changed = false;
  // The editor held text when the etalon was chosen (KeptLines > 0).
  bool kept_text = false;
};

struct EvaluationHeader {
  HeaderForm form = HeaderForm::kNone;
  // The header lines as they stand after the evaluation: with form A the
  // end-time line (and the clock line) appended, otherwise unchanged.
  std::vector<std::string> header_lines;
  // What goes before the typed text: the header and two empty lines, or
  // nothing.
  std::string text;
};

// Form A for a downloaded text with header lines outside a task series;
// form B when the etalon was not downloaded and no text was kept; else none.
HeaderForm ChooseHeaderForm(const EvaluationHeaderInput& input);

// "Dolgozat befejezve: " and the end time, the line cut to 115 characters.
std::string WorkEndedLine(std::string_view end_time);

// Title, one space, spaces up to column 37, then the time.
std::string TitleLine(std::string_view title, std::string_view time);

EvaluationHeader ComposeEvaluationHeader(const EvaluationHeaderInput& input);

// The page-header text of a word-processor document as lines: every
// character below 32 ends a line and is dropped; text after the last such
// character is dropped too.
std::vector<std::string> PageHeaderLines(std::string_view header_text);

struct PageHeaderInsertion {
  std::string text;       // the editor text afterwards
  bool inserted = false;  // the header lines were used up (clear HeaderMemo)
};

// Puts the page-header lines above `editor_text` (CR LF lines) unless there
// are none, they are a single empty line, or the editor already begins with
// their first line; a last non-empty header line is followed by an empty
// line. Up to four empty lines at the top are then removed in either case.
PageHeaderInsertion InsertPageHeader(
    const std::vector<std::string>& header_lines, std::string_view editor_text);

// Up to `max_lines` empty lines removed from the top of a CR LF text.
std::string RemoveLeadingEmptyLines(std::string_view text,
                                    int max_lines = kMaxLeadingEmptyLines);

}  // namespace billora
