#include "engine/records/daily_summary_rows.h"

#include <cstdio>

#include "engine/measures/grade.h"

namespace billora {
namespace {

// A day's or a series' total below this many keystrokes is too short to be
// graded when its rate is high.
constexpr int kShortTotal = 200;
// Grade values (rate × 10000) above which a short total gets no grade. The
// day views are stricter with the device than a single work is.
constexpr int kShortLimitWithDevice = 20000;
constexpr int kShortLimitWithoutDevice = 40000;

std::string Padded(int value, int width) {
  char field[16];
  std::snprintf(field, sizeof field, "%*d", width, value);
  return field;
}

}  // namespace

SummaryRow DayCountRow(std::string_view student_name, const DayTotals& totals,
                       DayView view) {
  std::string text = "  ";
  text += student_name;
  text += view == DayView::kToday ? " mai munk\xE1ja \xF6sszesen: "
                                  : " napi munk\xE1ja \xF6sszesen: ";
  text += std::to_string(totals.works) + " feladat";
  if (totals.works_from_file > 0) {
    text += ", ebb\xF5l " + std::to_string(totals.works_from_file) +
            " - f\xE1jlb\xF3l!";
  }
  return {text, SummaryRowStyle::kRedBold};
}

std::optional<std::string> TotalGradeText(int keystrokes, int errors,
                                          bool correction_device) {
  if (keystrokes <= 0) return std::nullopt;
  const ErrorRateFigures figures = ComputeErrorRate(keystrokes, errors);
  if (!figures.rate) return std::nullopt;
  const int short_limit =
      correction_device ? kShortLimitWithDevice : kShortLimitWithoutDevice;
  if (keystrokes < kShortTotal && figures.grade_value > short_limit) {
    return std::nullopt;
  }
  // GradeText carries the two spaces of the evaluation's grade row.
  return GradeText(figures.grade_value, correction_device).substr(2);
}

std::optional<SummaryRow> ScaleTotalRow(const ScaleTotals& totals,
                                        GradeScale scale) {
  if (totals.keystrokes < 1) return std::nullopt;
  const bool device = scale == GradeScale::kWithDevice;
  std::string text = device ? "     jav\xEDt\xF3szerkezettel:     "
                            : "     jav\xEDt\xF3szerkezet n\xE9lk\xFCl: ";
  text += Padded(totals.keystrokes, 5) + " /" + Padded(totals.errors, 2);
  if (const auto grade =
          TotalGradeText(totals.keystrokes, totals.errors, device)) {
    text += "    " + *grade;
  }
  return SummaryRow{text};
}

}  // namespace billora
