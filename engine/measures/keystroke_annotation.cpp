/*
 * Builds the printable teacher's copy in two steps that share only the KeystrokeAnnotation struct.
 * AnnotateKeystrokes keeps the document's first 440 lines, splits them into header and text lines,
 * and keeps a running keystroke count for each text line. KeystrokeAnnotationDocument lays those
 * lines out as fixed-font paragraphs, with each count right-aligned one column past the longest
 * line. KeystrokeLongLineRefusal gives the refusal text once longest_line exceeds 70; the layout
 * itself pads with at least zero spaces and never refuses.
 */
#include "engine/measures/keystroke_annotation.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures/annotation_lines.h"
#include "engine/measures/keystrokes.h"

namespace billora {
namespace {

// Same limit as the 70 written out in the refusal text; the two must change together.
constexpr int kLongestAllowed = 70;
constexpr int kFontPoints = 12;
// Lines past this many are dropped first, so the header search, the counts and longest_line never
// see them.
constexpr std::size_t kMaxLines = 440;

// Width of a number in characters, e.g. 1234 gives 4; the layout uses it to line up the counts.
int Digits(int value) { return static_cast<int>(std::to_string(value).size()); }

// Up to two trailing spaces are not counted: the editor may leave them.
std::string_view WithoutTrailingSpaces(std::string_view line) {
  // Example: "abc" followed by three spaces becomes "abc" plus one space, so the third space still
  // weighs a keystroke.
  for (int k = 0; k < 2 && !line.empty() && line.back() == ' '; ++k) {
    line.remove_suffix(1);
  }
  return line;
}

Paragraph LineParagraph(const std::string& text, const CharFormat& format) {
  Paragraph paragraph;
  paragraph.runs.push_back({text, format});
  return paragraph;
}

}  // namespace

KeystrokeAnnotation AnnotateKeystrokes(
    const std::vector<std::string>& document_lines) {
  KeystrokeAnnotation result;
  std::vector<std::string> lines(
      document_lines.begin(),
      document_lines.begin() + static_cast<std::ptrdiff_t>(
                                   std::min(document_lines.size(), kMaxLines)));
  const std::size_t start = LineAfterHeader(lines).value_or(0);
  if (start < lines.size() && lines[start].size() > 1 &&
      lines[start][0] == '*') {
    lines[start].erase(0, 1);
  }
  // header_end is clamped in case fewer than start lines remain after the closing lines are
  // dropped.
  DropClosingLines(lines);
  const std::size_t header_end = std::min(start, lines.size());
  result.header_lines.assign(lines.begin(), lines.begin() + header_end);
  result.lines.assign(lines.begin() + header_end, lines.end());

  int total = 0;
  for (std::size_t i = 0; i < result.lines.size(); ++i) {
    const std::string& line = result.lines[i];
    // Measured on the whole line, trailing spaces included, because the layout pads from this
    // width.
    result.longest_line =
        std::max(result.longest_line, static_cast<int>(line.size()));
    const std::string_view counted = WithoutTrailingSpaces(line);
    // Each line adds one keystroke for its Enter plus its characters' weights: lines "ab" and "C"
    // give 3 and 6, since C weighs 2.
    total += 1 + CountKeystrokes(counted);
    result.running_counts.push_back(total);
    // An empty line before the last two lines switches off the blank line after every fifth line;
    // empty lines in the last two places do not.
    if (counted.empty() && i + 2 < result.lines.size()) {
      result.group_by_five = false;
    }
  }
  return result;
}

std::optional<std::string> KeystrokeLongLineRefusal(int longest_line) {
  if (longest_line <= kLongestAllowed) return std::nullopt;
  return "A leghosszabb sor t\xF6"
         "bb mint 70 karaktert tartalmaz:\r\n"
         "            (" +
         std::to_string(longest_line) + ")";
}

StyledDocument KeystrokeAnnotationDocument(const KeystrokeAnnotation& a,
                                           double top_cm, double bottom_cm) {
  StyledDocument document;
  // The left margin grows with the longest line; the right margin is fixed at 1 cm.
  document.page =
      PageSetup{CentimetresToTwips(AnnotationLeftMarginCm(a.longest_line)),
                CentimetresToTwips(1.0), CentimetresToTwips(top_cm),
                CentimetresToTwips(bottom_cm)};
  CharFormat format;
  format.font = kProgramFont;
  format.half_points = kFontPoints * 2;
  for (const std::string& line : a.header_lines) {
    document.paragraphs.push_back(LineParagraph(line, format));
  }
  // The last count is the largest, because every line adds at least one keystroke.
  const int total_digits =
      a.running_counts.empty() ? 1 : Digits(a.running_counts.back());
  for (std::size_t i = 0; i < a.lines.size(); ++i) {
    const std::string& line = a.lines[i];
    const int count = a.running_counts[i];
    // Pads every count to end at column longest_line + total_digits + 1: longest 10, total digits
    // 3, a 4-character line with count 57 gets 3+10-4-2+1 = 8 spaces, 14 characters in all.
    const int spaces = total_digits + a.longest_line -
                       static_cast<int>(line.size()) - Digits(count) + 1;
    document.paragraphs.push_back(LineParagraph(
        line + std::string(std::max(0, spaces), ' ') + std::to_string(count),
        format));
    // A blank paragraph follows every fifth line, but never the last line.
    if (a.group_by_five && (i + 1) % 5 == 0 && i + 1 < a.lines.size()) {
      document.paragraphs.push_back(LineParagraph("", format));
    }
  }
  return document;
}

}  // namespace billora
