/*
 * Turns a compared work's tables and the caller's context into one ScoreResult. The keystroke
 * total is counted from the display rows, and the speed comes from a writing time. The error rate
 * and grade come from the grade helpers. The summary rows, a timed writing's minute rows and chart
 * series, the task-series result and the preliminary text follow. ScoreWork runs these steps in
 * order because the speed, summary and texts all read the keystroke total. Counting writes
 * tables.line_keystrokes; the context is only read.
 */
#include "engine/measures/scoring.h"

#include <algorithm>
#include <cmath>

#include "engine/measures/grade.h"
#include "engine/measures/keystrokes.h"
#include "engine/measures/minute_rows.h"
#include "engine/measures/minute_series.h"
#include "engine/measures/summary_rows.h"
#include "engine/records/work_code.h"

namespace billora {
namespace {

constexpr double kMillisecondsPerDay = 86'400'000.0;
constexpr long long kMillisecondsPerTenMinutes = 600'000;

// The Hungarian case breaks out to the return after the switch, so that label also serves any
// value outside the three listed.
std::string LanguageLabel(CopyTextLanguage language) {
  switch (language) {
    case CopyTextLanguage::kEnglish:
      return " - angol g\xE9p\xEDr\xF3 verseny";
    case CopyTextLanguage::kGerman:
      return " - n\xE9met g\xE9p\xEDr\xF3 verseny";
    case CopyTextLanguage::kHungarian:
      break;
  }
  return " - magyar g\xE9p\xEDr\xF3 verseny";
}

// The speed belongs to a work typed just now against the stopwatch; a work
// read from a file has no writing time worth a figure.
bool SpeedKnown(const ScoreResult& score, const ScoringContext& context) {
  return context.fresh_work && score.keystrokes_per_minute > 0;
}

// A stored work never gets the bracketed speed here, even when ScoreWork found one from
// stored_work_minutes, because this SpeedKnown needs fresh_work.
std::string TaskResult(const ScoreResult& score, int errors,
                       const ScoringContext& context) {
  std::string text = context.exercise_code + "_" +
                     std::to_string(context.required_keystrokes) + "/" +
                     std::to_string(score.keystrokes) + "-" +
                     std::to_string(errors) + "=";
  if (SpeedKnown(score, context)) {
    text += "(" + std::to_string(score.keystrokes_per_minute) + ")";
  }
  return text;
}

// Each allowed error lowers the keystroke threshold by three. With 60 required and 1 allowed, 57
// keystrokes and at most 1 error pass; 2 errors fail whatever the count.
bool ExercisePassed(int keystrokes, int errors, const ScoringContext& context) {
  return errors <= context.allowed_errors &&
         keystrokes >= context.required_keystrokes - 3 * context.allowed_errors;
}

std::string PreliminaryResult(const ScoreResult& score, int errors,
                              const ScoringContext& context) {
  return "EL\xD5ZETES EREDM\xC9NY: " +
         NetKeystrokesLabel(score.net_keystrokes) + " (" +
         std::to_string(score.keystrokes) + "/" + std::to_string(errors) +
         "), " + std::to_string(score.keystrokes_per_minute) +
         " le\xFCt\xE9s percenk\xE9nt" + LanguageLabel(context.language);
}

}  // namespace

// Example: 550 keystrokes in 9.5 minutes is 570000 ms. 550 × 600000 / 570000 = 578.95, which
// rounds to 579 per ten minutes and truncates to 57 per minute. In exactly 10 minutes the result
// is 550, then 55.
int KeystrokesPerMinute(int keystrokes, double duration_days) {
  // The negated test also sends a NaN duration to 0.
  if (!(duration_days > 0)) return 0;
  const long long milliseconds =
      std::llround(duration_days * kMillisecondsPerDay);
  // A duration under half a millisecond rounds to 0 ms and would otherwise be a zero divisor.
  if (milliseconds <= 0) return 0;
  // The int keystrokes are promoted to long long by the constant, so the product does not overflow
  // int.
  const long long per_ten_minutes = RoundHalfEvenQuotient(
      keystrokes * kMillisecondsPerTenMinutes, milliseconds);
  return static_cast<int>(per_ten_minutes / 10);
}

int CountWorkKeystrokes(EvaluationTables& tables) {
  // Cleared first so lines on no counted row keep 0 rather than an earlier evaluation's share.
  tables.line_keystrokes.fill(0);
  const int last = std::min(tables.work_line_count, kMaxLines);
  const int first = std::max(1, tables.work_text_start);
  // The lines shown on rows with a running count: work lines past the
  // etalon's end, shown without a count and never compared, and lines no
  // row was left for, are not part of the copy.
  int total = 0;
  for (int r = first; r <= std::min(tables.row_count, kMaxLines); ++r) {
    const int m = tables.row_work_line[r];
    if (!tables.row_has_count[r] || m < first || m > last) continue;
    const std::string& line = tables.work_lines[m];
    int share = 0;
    // The work's last line adds no line end. With enter use, a line adds 1 only when it ends with
    // an Enter; without it, only an empty line adds anything, and it adds 2.
    if (m < last) {
      if (tables.enter_use) {
        share += tables.EndsWithEnter(m) ? 1 : 0;
      } else if (line.empty()) {
        share += 2;
      }
    }
    share += CountEvaluationKeystrokes(line);
    // The unfinished word may make this share negative. The total keeps the negative value, and
    // only the stored entry is raised to 0 below.
    if (m == tables.unfinished_word_line) {
      share -= tables.unfinished_word_length;
    }
    tables.line_keystrokes[m] = share;
    total += share;
  }
  const int unfinished = tables.unfinished_word_line;
  if (unfinished >= 1 && unfinished <= kMaxLines) {
    tables.line_keystrokes[unfinished] =
        std::max(0, tables.line_keystrokes[unfinished]);
  }
  // The total is floored at 0 as well.
  return std::max(0, total);
}

ScoreResult ScoreWork(EvaluationTables& tables, const ScoringContext& context) {
  ScoreResult score;
  const int errors = tables.total_errors;
  score.keystrokes = CountWorkKeystrokes(tables);
  if (context.fresh_work) {
    score.keystrokes_per_minute =
        KeystrokesPerMinute(score.keystrokes, context.work_duration_days);
  } else if (context.stored_work_minutes > 0) {
    score.keystrokes_per_minute = KeystrokesPerMinute(
        score.keystrokes, context.stored_work_minutes / 1440.0);
  }

  const ErrorRateFigures figures = ComputeErrorRate(score.keystrokes, errors);
  score.error_rate = figures.rate;
  score.grade_value = figures.grade_value;
  score.unusable = figures.unusable;
  score.net_keystrokes = NetKeystrokes(score.keystrokes, errors);
  score.graded = IsGraded(score.keystrokes, figures, context.correction_device);
  if (score.graded) {
    score.grade_text =
        GradeText(figures.grade_value, context.correction_device);
  }

  SummaryFigures summary;
  summary.keystrokes = score.keystrokes;
  summary.errors = errors;
  summary.net_keystrokes = score.net_keystrokes;
  summary.keystrokes_per_minute = score.keystrokes_per_minute;
  summary.grade_text = score.grade_text;
  score.summary_rows = SummaryRows(summary, context);

  // Rows and chart series read the same records and the same PresetMinutes. MinuteRows gets true
  // as its last argument only with a correction device outside a competition.
  if (context.timed_writing) {
    MinuteBreakdown breakdown =
        MinuteRows(context.minutes, PresetMinutes(context),
                   context.correction_device && !context.competition);
    score.minute_rows = std::move(breakdown.rows);
    score.minutes_reported = breakdown.minutes;
    score.minute_series =
        MinuteChartSeries(context.minutes, PresetMinutes(context));
  }

  if (context.task_series) {
    score.task_result = TaskResult(score, errors, context);
    score.exercise_passed = ExercisePassed(score.keystrokes, errors, context);
  }

  score.preliminary_result = PreliminaryResult(score, errors, context);

  // The work code goes on the last minute row when there is one, else on the last summary row.
  // SummaryRows always returns six rows, so back() has an element.
  if (!context.teacher_mode) {
    std::string& last_row = score.minute_rows.empty()
                                ? score.summary_rows.back()
                                : score.minute_rows.back();
    last_row =
        AppendWorkCode(last_row, context.computer_name, context.user_name);
  }
  return score;
}

}  // namespace billora
