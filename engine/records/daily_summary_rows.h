#pragma once
// The rows a day view appends under the day's works: how many works there
// were and, per grade scale, the keystroke and error totals with a grade for
// the day.

#include <optional>
#include <string>
#include <string_view>

#include "engine/records/daily_summary.h"

namespace billora {

// How the view shows a row it appends.
enum class SummaryRowStyle {
  kPlain,
  kBold,
  kRedBold,
  kGreen,
  kBlue,
  kBlueBold
};

struct SummaryRow {
  std::string text;  // CP1250, no line end
  SummaryRowStyle style = SummaryRowStyle::kPlain;
  friend bool operator==(const SummaryRow&, const SummaryRow&) = default;
};

// Today's view or the view of an earlier day; they differ in wording.
enum class DayView { kToday, kEarlierDay };

// "  " + name + " mai munkája összesen: " + works + " feladat", with
// ", ebből " + works from a file + " - fájlból!" when there are such works
// ("napi munkája" for an earlier day). Red and bold.
SummaryRow DayCountRow(std::string_view student_name, const DayTotals& totals,
                       DayView view);

// The grade of a day's or a task series' totals without leading spaces
// ("Jeles (5)", "Jó [4]"): none without keystrokes, nor for fewer than 200
// keystrokes above 4.0 ‰ (without the device) or 2.0 ‰ (with it).
std::optional<std::string> TotalGradeText(int keystrokes, int errors,
                                          bool correction_device);

// "     javítószerkezet nélkül: " or "     javítószerkezettel:     ", the
// keystroke total in 5, " /", the error total in 2 and the grade with four
// leading spaces (TotalGradeText). No row for a scale without keystrokes.
std::optional<SummaryRow> ScaleTotalRow(const ScaleTotals& totals,
                                        GradeScale scale);

}  // namespace billora
