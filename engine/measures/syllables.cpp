/*
 * Counts syllables line by line in a document's text and lays the result out as styled documents.
 * A syllable is a vowel, or a lone "s" between spaces. AnnotateSyllables splits off the header,
 * optionally re-breaks the text into lines of a set syllable count, caps the line count, computes
 * per-line or running figures and measures the longest line. SyllableRewrapDocument and
 * SyllableCountDocument then read that annotation; the count document pads each figure into a
 * right-hand column.
 */
#include "engine/measures/syllables.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures/annotation_lines.h"
#include "engine/measures/syllable_rewrap.h"

namespace billora {
namespace {

constexpr std::size_t kMaxOutputLines = 440;
constexpr int kMeasuredLineLimit = 115;
constexpr int kLongLineWarningAbove = 76;
constexpr int kCountFontPoints = 11;

// The text starts at a line opening with "*" (not the last line), else after
// the header's blank line; line 1 when either lies too far down.
std::size_t SyllableTextStart(const std::vector<std::string>& lines) {
  // The last line is never taken as a star start, and a star line needs at least one character
  // after the star. A start found too far down makes the whole document text.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].size() > 1 && lines[i][0] == '*') {
      return IsTextStartTooFar(i, lines.size()) ? 0 : i;
    }
  }
  // Without a star line, the text begins after the header's blank line, or at index 0 when none is
  // found.
  return LineAfterHeader(lines).value_or(0);
}

CharFormat CourierNew(int points) {
  CharFormat format;
  format.font = kProgramFont;
  format.half_points = points * 2;
  return format;
}

Paragraph LineParagraph(const std::string& text, const CharFormat& format) {
  Paragraph paragraph;
  paragraph.runs.push_back({text, format});
  return paragraph;
}

PageSetup Margins(double left_cm, double right_cm, double top_cm,
                  double bottom_cm) {
  return {CentimetresToTwips(left_cm), CentimetresToTwips(right_cm),
          CentimetresToTwips(top_cm), CentimetresToTwips(bottom_cm)};
}

}  // namespace

bool IsSyllableVowel(unsigned char c) {
  // A E I O U a e i o u, then Á Ä É Í Ó Ő Ö Ú Ű Ü and á ä é í ó ő ö ú ű ü.
  static constexpr std::string_view kVowels =
      "AEIOUaeiou"
      "\xC1\xC4\xC9\xCD\xD3\xD5\xD6\xDA\xDB\xDC"
      "\xE1\xE4\xE9\xED\xF3\xF5\xF6\xFA\xFB\xFC";
  return c != 0 && kVowels.find(static_cast<char>(c)) != std::string_view::npos;
}

// Example: "a s b" counts 2, the "a" and the "s" with spaces on both sides. In "as" or "st" the s
// counts nothing.
int CountSyllables(std::string_view line) {
  int count = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (IsSyllableVowel(c)) {
      ++count;
      continue;
    }
    if ((c != 's' && c != 'S') || i == 0 || line[i - 1] != ' ') continue;
    // "s" stands for "és": a word of its own.
    if (i + 1 == line.size() || line[i + 1] == ' ') ++count;
  }
  return count;
}

SyllableAnnotation AnnotateSyllables(
    const std::vector<std::string>& document_lines,
    const SyllableOptions& options) {
  SyllableAnnotation result;
  const std::size_t start = SyllableTextStart(document_lines);

  // The star is removed on a copy, so the caller's lines stay untouched.
  std::vector<std::string> lines = document_lines;
  if (start < lines.size() && !lines[start].empty() && lines[start][0] == '*') {
    lines[start].erase(0, 1);
  }
  DropClosingLines(lines);
  // DropClosingLines may shorten the lines, so the header end is clamped to their new size.
  const std::size_t header_end = std::min(start, lines.size());
  result.header_lines.assign(lines.begin(), lines.begin() + header_end);
  std::vector<std::string> text(lines.begin() + header_end, lines.end());

  if (options.rewrap) {
    // A per_line below 1 is raised to 1.
    result.lines =
        RewrapBySyllables(SyllableStream(text), std::max(1, options.per_line));
  } else {
    result.lines = std::move(text);
  }
  if (result.lines.size() > kMaxOutputLines) {
    result.lines.resize(kMaxOutputLines);
  }

  // Example: counts 3, 4, 2 give figures 3, 7, 9 when cumulative, and 3, 4, 2 otherwise.
  int previous = 0;
  for (const std::string& line : result.lines) {
    const int count = CountSyllables(line);
    const int figure = options.cumulative ? previous + count : count;
    result.figures.push_back(figure);
    previous = figure;
  }
  // Only a blank last line goes: a last line without a syllable still
  // holds text ("123", "xyz") that the documents must not lose.
  if (!result.lines.empty() &&
      result.lines.back().find_first_not_of(' ') == std::string::npos) {
    result.lines.pop_back();
    result.figures.pop_back();
  }

  // Lines of 115 characters or more never set longest_line, so the count column is placed by the
  // shorter lines.
  for (const std::string& line : result.lines) {
    const int length = static_cast<int>(line.size());
    if (length < kMeasuredLineLimit) {
      result.longest_line = std::max(result.longest_line, length);
    }
  }
  return result;
}

std::optional<std::string> SyllableLongLineWarning(int longest_line) {
  if (longest_line <= kLongLineWarningAbove) return std::nullopt;
  return "A leghosszab sor " + std::to_string(longest_line) +
         " karaktert tartalmaz!\r\n\r\nBiztosan folytatni akarja?";
}

StyledDocument SyllableRewrapDocument(const SyllableAnnotation& a,
                                      int font_size_points, double top_cm,
                                      double bottom_cm) {
  StyledDocument document;
  // The left margin is 2 cm and the right 1 cm; header and text lines share one font at the
  // caller's size.
  document.page = Margins(2.0, 1.0, top_cm, bottom_cm);
  const CharFormat format = CourierNew(font_size_points);
  for (const std::string& line : a.header_lines) {
    document.paragraphs.push_back(LineParagraph(line, format));
  }
  for (const std::string& line : a.lines) {
    document.paragraphs.push_back(LineParagraph(line, format));
  }
  return document;
}

StyledDocument SyllableCountDocument(const SyllableAnnotation& a,
                                     const SyllableOptions& options,
                                     double top_cm, double bottom_cm) {
  StyledDocument document;
  document.page =
      Margins(AnnotationLeftMarginCm(a.longest_line), 1.0, top_cm, bottom_cm);
  const CharFormat format = CourierNew(kCountFontPoints);
  for (const std::string& line : a.header_lines) {
    document.paragraphs.push_back(LineParagraph(line, format));
  }
  // Each figure ends at column longest_line + 5, or 2 earlier for per-line figures. Example:
  // longest 40, a 30-character line, figure "12" cumulative: 40 + 5 − 30 − 2 = 13 spaces. A line
  // at or above 115 characters gets no padding.
  for (std::size_t i = 0; i < a.lines.size(); ++i) {
    const std::string& line = a.lines[i];
    const std::string figure = std::to_string(a.figures[i]);
    int spaces = a.longest_line + 5 - static_cast<int>(line.size()) -
                 static_cast<int>(figure.size());
    if (!options.cumulative) spaces -= 2;
    document.paragraphs.push_back(LineParagraph(
        line + std::string(std::max(0, spaces), ' ') + figure, format));
    // A blank paragraph follows every fifth line, except after the last line.
    if ((i + 1) % 5 == 0 && i + 1 < a.lines.size()) {
      document.paragraphs.push_back(LineParagraph("", format));
    }
  }
  return document;
}

}  // namespace billora
