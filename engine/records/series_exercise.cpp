/*
 * Appends a text to a task series as its next exercise. The series text is split into lines, and
 * trailing lines the line table finds empty are dropped. The first two lines must name a series,
 * and the exercise count must be below the limit. The next free label follows the existing labels,
 * and an empty line, that label and the text's lines are appended. The result is the whole text
 * joined with CR LF plus the new exercise's targets.
 */
#include "engine/records/series_exercise.h"

#include <algorithm>
#include <charconv>

#include "engine/text/lines.h"

namespace billora {
namespace {

bool HasSeriesWord(std::string_view line) {
  for (const std::string_view word :
       {"Feladatsor", "feladatsor", "FELADATSOR"}) {
    if (line.find(word) != std::string_view::npos) return true;
  }
  return false;
}

// "1.3" → "1.4"; a label that does not parse starts again at "1.1".
std::string NextLabel(const std::vector<std::string>& labels) {
  int major = 1;
  int minor = 0;
  if (!labels.empty()) {
    const std::string& last = labels.back();
    const std::size_t dot = last.find('.');
    int a = 0;
    int b = 0;
    const char* end = last.data() + last.size();
    if (dot != std::string::npos &&
        std::from_chars(last.data(), last.data() + dot, a).ec == std::errc{} &&
        std::from_chars(last.data() + dot + 1, end, b).ec == std::errc{}) {
      major = a;
      minor = b;
    }
  }
  std::string label;
  // The count runs up from the last label past any label already used. For labels 1.2, 1.3 and
  // 1.2, the last is 1.2, 1.3 is taken, and so the result is 1.4.
  do {
    ++minor;
    label = std::to_string(major) + "." + std::to_string(minor);
  } while (std::find(labels.begin(), labels.end(), label) != labels.end());
  return label;
}

}  // namespace

Expected<AddedExercise> AddSeriesExercise(
    std::string_view series_text, const std::vector<std::string>& lines) {
  std::vector<std::string> paragraphs =
      series_text.empty() ? std::vector<std::string>{kDrillSeriesTitle}
                          : SplitParagraphs(NormalizeLineEnds(series_text));
  // Dropping trailing empty lines leaves exactly one empty line before the new label. A text that
  // holds only such lines ends up with no lines and fails the series check.
  while (!paragraphs.empty() &&
         SeriesLineTable({paragraphs.back()}, 1).front().empty()) {
    paragraphs.pop_back();
  }
  const bool series = std::any_of(
      paragraphs.begin(),
      paragraphs.begin() + std::min<std::size_t>(2, paragraphs.size()),
      [](const std::string& line) { return HasSeriesWord(line); });
  if (!series) return Error{ErrorKind::kInvalid, kNotASeries};
  const std::vector<std::string> labels = ExerciseLabels(
      SeriesLineTable(paragraphs, static_cast<int>(paragraphs.size())));
  if (labels.size() >= kMaxExercises) {
    return Error{ErrorKind::kFull, kSeriesFull};
  }
  const std::string label = NextLabel(labels);
  paragraphs.push_back("");
  paragraphs.push_back(label);
  paragraphs.insert(paragraphs.end(), lines.begin(), lines.end());
  return AddedExercise{JoinCrLf(paragraphs) + "\r\n", TargetsOf(label, lines)};
}

}  // namespace billora
