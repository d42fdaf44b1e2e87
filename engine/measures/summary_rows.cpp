/*
 * Builds the fixed-width summary rows from the scoring figures and context. Each private row
 * builder pairs a left-hand figure, padded by SummaryNumber, with a right-hand name or date. That
 * name or date is chosen by the kind of work (task series, fresh or stored) and of etalon
 * (downloaded or on disk). Paths longer than their limit are cut to a three-character head, ".."
 * and a tail.
 */
#include "engine/measures/summary_rows.h"

#include <cstdio>

#include "engine/measures/grade.h"

namespace billora {
namespace {

constexpr std::size_t kWorkPathLimit = 40;
constexpr std::size_t kWorkPathTail = 38;
constexpr double kMinuteInDays = 1.0 / 1440;

// The head comes from head_source, which for a work path is the default folder, not the path
// itself. Example: a 50-character work path becomes three folder characters, ".." and its last 38:
// 43 characters.
std::string ShortenPath(const std::string& path, const std::string& head_source,
                        std::size_t limit, std::size_t tail) {
  if (path.size() <= limit) return path;
  return head_source.substr(0, kPathHead) + ".." +
         path.substr(path.size() - tail);
}

// Unlike the check in scoring.cpp, a stored work with stated minutes shows its speed too.
bool SpeedKnown(const SummaryFigures& figures, const ScoringContext& context) {
  return (context.fresh_work || context.stored_work_minutes > 0) &&
         figures.keystrokes_per_minute > 0;
}

// A task series takes precedence, then a fresh work's backup copy name, then the shortened stored
// path.
std::string WorkName(const ScoringContext& context) {
  if (context.task_series) return "\"FS_" + context.exercise_code + "\"";
  if (context.fresh_work) return context.backup_copy_name;
  return ShortWorkPath(context.work_path, context.default_folder);
}

std::string EtalonName(const ScoringContext& context) {
  if (context.online_text) {
    return context.competition ? "PELIKOR verseny" : "gyakorl\xF3 feladat";
  }
  return ShortEtalonPath(context.etalon_path);
}

std::string KeystrokesRow(const SummaryFigures& figures,
                          const ScoringContext& context) {
  std::string row =
      "  Le\xFCt\xE9ssz\xE1m:  " + SummaryNumber(figures.keystrokes) +
      "      Dolgozat: " + WorkName(context);
  if (SpeedKnown(figures, context)) {
    row += "  (" + std::to_string(figures.keystrokes_per_minute) +
           " le\xFCt\xE9s percenk\xE9nt)";
  }
  return row;
}

std::string ErrorsRow(const SummaryFigures& figures,
                      const ScoringContext& context) {
  std::string row = "  Hibasz\xE1m:    " + SummaryNumber(figures.errors);
  if (!context.fresh_work)
    row += "      Dolgozat mentve: " + context.work_saved_at;
  return row;
}

std::string RateRow(const SummaryFigures& figures,
                    const ScoringContext& context) {
  return "  Hibaezrel\xE9k: " +
         FormatErrorRate(figures.keystrokes, figures.errors) +
         "      Etalon: " + EtalonName(context);
}

std::string NetRow(const SummaryFigures& figures,
                   const ScoringContext& context) {
  std::string row = NetKeystrokesLabel(figures.net_keystrokes);
  if (context.online_text) {
    row += "      Etalon let\xF6ltve: " + context.downloaded_at;
  } else {
    row += "      Etalon mentve: " + context.etalon_saved_at;
  }
  return row;
}

}  // namespace

// A number wider than five characters, such as 100000, takes the room it needs. The 16-byte buffer
// holds any int.
std::string SummaryNumber(int value) {
  char field[16];
  std::snprintf(field, sizeof field, "%5d", value);
  return field;
}

std::string NetKeystrokesLabel(int net_keystrokes) {
  return "  Nett\xF3 le\xFCt\xE9s:" + SummaryNumber(net_keystrokes);
}

std::string ShortWorkPath(const std::string& path,
                          const std::string& default_folder) {
  return ShortenPath(path, default_folder, kWorkPathLimit, kWorkPathTail);
}

std::string ShortEtalonPath(const std::string& path) {
  return ShortenPath(path, path, kEtalonPathLimit, kEtalonPathTail);
}

// Example: the default limit 10/1440 day divided by 1/1440 gives 10 or a value a binary fraction
// off it, and the rounding brings it to 10.
int PresetMinutes(const ScoringContext& context) {
  return static_cast<int>(
      RoundHalfEven(context.time_limit_days / kMinuteInDays));
}

// The correction count shows only for a fresh work with a device. Without a device, the no-device
// note is added for any work.
std::string GradeRow(const SummaryFigures& figures,
                     const ScoringContext& context) {
  std::string row = "  Oszt\xE1lyzat:";
  row += figures.grade_text.empty() ? "  -" : figures.grade_text;
  if (context.correction_device) {
    if (context.fresh_work) {
      row += "    (" + std::to_string(context.correction_count) +
             " jav\xEDt\xE1s)";
    }
  } else {
    row += "  (Jav\xEDt\xF3szerkezet n\xE9lk\xFCl)";
  }
  if (context.timed_writing) {
    row += "  - " + std::to_string(PresetMinutes(context)) + " perces -";
  }
  return row;
}

// The leading empty string is row N+1, and the builders follow in row order, so the result always
// has six entries.
std::vector<std::string> SummaryRows(const SummaryFigures& figures,
                                     const ScoringContext& context) {
  return {std::string(),
          KeystrokesRow(figures, context),
          ErrorsRow(figures, context),
          RateRow(figures, context),
          NetRow(figures, context),
          GradeRow(figures, context)};
}

}  // namespace billora
