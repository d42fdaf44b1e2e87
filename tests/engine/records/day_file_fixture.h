#pragma once
// Daily files as the evaluation writes them, for the summary and history
// tests: each evaluation is its header row, two blank rows, the display
// rows of the typed text, the closing row, an empty row and the summary
// rows the scoring writes.

#include <string>
#include <vector>

#include "engine/measures/grade.h"
#include "engine/measures/scoring.h"
#include "engine/measures/summary_rows.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"

namespace billora::day_fixture {

inline std::string Cp(const char* utf8) { return Utf8ToCp1250(utf8); }

struct Work {
  int keystrokes = 0;
  int errors = 0;
  int speed = 0;          // keystrokes per minute; 0: a work from a file
  int timed_minutes = 0;  // a timed writing's preset length; 0: not timed
  bool device = false;
  std::string etalon_path = "C:\\Billora\\ETALON\\level.rtf";
  std::string exercise;  // a task-series exercise's label
  std::vector<std::string> typed = {"Az alma piros.", "A szilva kek."};
  std::string header =
      Cp("Kiss Anna   9.A                      2024.03.15. 10:00:00");
};

inline std::vector<std::string> EvaluationRows(const Work& work) {
  ScoringContext context;
  context.fresh_work = work.speed > 0;
  context.correction_device = work.device || work.speed == 0;
  context.backup_copy_name = "KA_1.rtf";
  context.work_path = "D:\\Dolgozat\\kiss.rtf";
  context.work_saved_at = "2024.03.14. 9:00:00";
  context.etalon_path = work.etalon_path;
  context.etalon_saved_at = "2024.03.01. 8:00:00";
  context.task_series = !work.exercise.empty();
  context.timed_writing = work.timed_minutes > 0;
  context.time_limit_days = work.timed_minutes / 1440.0;
  context.exercise_code = work.exercise;
  SummaryFigures figures;
  figures.keystrokes = work.keystrokes;
  figures.errors = work.errors;
  figures.net_keystrokes = NetKeystrokes(work.keystrokes, work.errors);
  figures.keystrokes_per_minute = work.speed;
  const ErrorRateFigures rate = ComputeErrorRate(work.keystrokes, work.errors);
  if (IsGraded(work.keystrokes, rate, context.correction_device)) {
    figures.grade_text = GradeText(rate.grade_value, context.correction_device);
  }
  std::vector<std::string> rows;
  if (!work.header.empty()) rows = {work.header, "", ""};
  for (const std::string& line : work.typed)
    rows.push_back("  " + line + "    42");
  rows.push_back("   ");
  std::vector<std::string> summary = SummaryRows(figures, context);
  rows.insert(rows.end(), summary.begin(), summary.end());
  return rows;
}

// The day's rows, evaluations one after the other.
inline std::vector<std::string> DayRows(const std::vector<Work>& works) {
  std::vector<std::string> rows;
  for (const Work& work : works) {
    const std::vector<std::string> one = EvaluationRows(work);
    rows.insert(rows.end(), one.begin(), one.end());
  }
  return rows;
}

inline std::string DayText(const std::vector<Work>& works) {
  return JoinCrLf(DayRows(works));
}

}  // namespace billora::day_fixture
