#pragma once
// The decisions of the etalon choice that need no window: which loader a
// chosen file takes, whether a plain-text etalon is a task series, how the
// page margins follow the etalon's longest line, and the texts of its
// questions and messages (CP1250).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/records/etalon_analysis.h"
#include "engine/records/series_record.h"

namespace billora {

inline constexpr char kEtalonDialogTitle[] = "Etalon kijel\xF6l\xE9se";
// The filter of the etalon and the work dialogs.
inline constexpr char kChoiceDialogFilter[] = "Minden f\xE1jl (*.*)|*.*";
inline constexpr char kEtalonMode[] = "Etalon";  // status panel 2
inline constexpr char kKeepTextQuestion[] =
    "A szerkeszt\xF5"
    "ben l\xE9v\xF5 sz\xF6veg t\xF6r\xF6lhet\xF5?";
inline constexpr char kOwnWorkRefusal[] =
    "A tanul\xF3szerkeszt\xF5vel k\xE9sz\xFClt,\r\n  etalonk\xE9nt nem "
    "jel\xF6lhet\xF5!";
inline constexpr char kTaskSeriesQuestion[] =
    "\r\nA kijel\xF6lt sz\xF6veg egy FELADATSOR?\r\n";
inline constexpr char kWriteHereQuestion[] =
    "Dolgozat meg\xEDr\xE1sa ebben a szerkeszt\xF5"
    "ben?";
inline constexpr char kTimedQuestion[] =
    "\r\nM\xE1sol\xE1s \xEDr\xE1sa id\xF5re ?\r\n";
// Only RTF and ".txt" etalons load without the word processor, LibreOffice.
inline constexpr char kEtalonNeedsWordProcessor[] =
    "\r\nEz a f\xE1jl csak a LibreOffice \xE1talak\xEDt\xE1s\xE1val "
    "t\xF6lthet\xF5 be etalonk\xE9nt,\r\na LibreOffice pedig nem "
    "\xE9rhet\xF5 el.\r\n\r\nEtalonk\xE9nt RTF vagy .txt f\xE1jlt "
    "jel\xF6lj\xF6n ki!\r\n";

enum class EtalonLoader {
  kDirect,         // the editor reads the file itself
  kWordProcessor,  // converted first
};

// An RTF file, or a name ending exactly in ".TXT" or ".txt", loads directly;
// anything else (".Txt" included) goes through the word processor.
EtalonLoader ChooseEtalonLoader(std::string_view path, bool is_rtf);

// The etalon's extension, upper-cased, is ".TXT".
bool IsPlainTextEtalon(std::string_view path);

// The etalon's file name with ".FSR" for its extension.
std::string SeriesProgressFileName(std::string_view etalon_path);

// The task-series decision on a scanned etalon. With the word in line 1 and
// a progress file it is a series without a question; otherwise `ask` gets
// kTaskSeriesQuestion for line 1, then (unless answered Yes) for line 2.
bool IsTaskSeries(const EtalonScan& scan, bool progress_file_exists,
                  const std::function<bool(std::string_view)>& ask);

// Page margins in centimetres, as the page setup keeps them. One set serves
// both printing and the typing width, which follows left + right; the etalon
// choice changes only those two.
struct PageMargins {
  double left_cm = 2.5;
  double right_cm = 2.0;
  double top_cm = 2.5;
  double bottom_cm = 2.5;
  friend bool operator==(const PageMargins&, const PageMargins&) = default;
};

// New margins when the etalon's longest line asks for them: above 65
// characters with margins wider than 4.4 cm together, 1.5 and 1.0; below
// 66 with margins narrower than 4.5 cm, 2.5 and 2.0. Compared in
// millimetres, so 2.4 + 2.0 is 4.4. The top and bottom margins stay.
std::optional<PageMargins> MarginsForLongestLine(int longest_line,
                                                 const PageMargins& current);

// base − (4.5 − (left + right)) × 33, rounded.
int RightIndentFor(int base_right_indent, const PageMargins& margins);

// The information after the margins were changed, each margin written with
// one decimal ("1.5").
std::string NewMarginsMessage(const PageMargins& margins);

// "A stopper beállítása: " + minutes + " perc." CR LF CR LF "Megfelel?"
std::string StopwatchQuestion(int minutes);

// "\r\nA javítandó dolgozat: " + the work's file name.
std::string WorkToEvaluateQuestion(std::string_view work_file_name);

}  // namespace billora
