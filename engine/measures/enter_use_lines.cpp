#include "engine/measures/enter_use_lines.h"

#include <algorithm>

#include "engine/measures/work_lines.h"
#include "engine/text/display_lines.h"
#include "engine/text/lines.h"
#include "engine/text/typography.h"

namespace billora {
namespace {

// The characters of an etalon line's end that have to meet in the work.
constexpr size_t kLineEndWindow = 12;
// Shorter etalon lines are too common an ending to tell a line end by.
constexpr size_t kShortestTellingLine = 5;

struct Piece {
  size_t length = 0;
  LineWrap wrap = kWrapped;
};

std::string_view TrimmedEtalonLine(std::string_view line) {
  if (!line.empty() && line[0] == '*') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

// Whether `typed` (the work from a line start to a space) ends as the
// etalon line does.
bool EndsLike(std::string_view typed, std::string_view etalon_line) {
  const size_t window = std::min(etalon_line.size(), kLineEndWindow);
  if (typed.size() < window) return false;
  if (typed.substr(typed.size() - window) !=
      etalon_line.substr(etalon_line.size() - window)) {
    return false;
  }
  // A whole short line has to begin where a word begins.
  return window < etalon_line.size() || typed.size() == window ||
         typed[typed.size() - window - 1] == ' ';
}

// WrapParagraph's first line, without wrapping the rest.
size_t FirstWrappedLength(std::string_view rest) {
  const size_t width = kEnterUseLineWidth;
  if (rest.size() <= width) return rest.size();
  size_t end = width;
  if (rest[width] == ' ') {
    while (end < rest.size() && rest[end] == ' ') ++end;
    return end;
  }
  const size_t space = rest.substr(0, width).rfind(' ');
  return space == std::string_view::npos ? width : space + 1;
}

// The first evaluation line of `rest`, longer than one line: it ends at the
// last space within the line where an etalon line ends too, so that a
// forgotten Enter leaves the lines paired; failing that it wraps as
// WrapParagraph does.
Piece FirstPiece(std::string_view rest, const EvaluationTables& t) {
  const size_t width = kEnterUseLineWidth;
  for (size_t space = std::min(width, rest.size() - 1); space > 0; --space) {
    if (rest[space] != ' ' || rest[space - 1] == ' ') continue;
    const std::string_view typed = rest.substr(0, space);
    for (int i = 1; i <= t.etalon_line_count; ++i) {
      const std::string_view line = TrimmedEtalonLine(t.etalon_lines[i]);
      if (line.size() < kShortestTellingLine || !EndsLike(typed, line))
        continue;
      size_t end = space;
      while (end < rest.size() && rest[end] == ' ') ++end;
      return {end, t.etalon_line_wrapped[i] ? kWrapped : kRunOn};
    }
  }
  return {FirstWrappedLength(rest), kWrapped};
}

}  // namespace

void LoadEnterUseWorkLines(std::string_view text, EvaluationTables& t) {
  for (auto& line : t.work_lines) line.clear();
  t.work_line_wrapped.fill(0);
  int count = 0;
  int longest = 0;
  auto add = [&](std::string_view line, LineWrap wrap) {
    std::string& slot = t.work_lines[++count];
    slot.assign(
        line.substr(0, std::min<size_t>(line.size(), kWorkLineReadLength)));
    longest = std::max<int>(longest, slot.size());
    t.work_line_wrapped[count] = wrap;
  };
  std::string long_paragraph;
  size_t from = 0;
  size_t next_cr = text.find('\r');
  size_t next_lf = text.find('\n');
  while (from <= text.size() && count < kMaxLines) {
    // CR LF, a lone CR or a lone LF ends a paragraph.
    // Each kind of line end is searched for again only once passed, so a
    // text of one kind alone is still read once.
    if (next_cr < from) next_cr = text.find('\r', from);
    if (next_lf < from) next_lf = text.find('\n', from);
    const size_t end = std::min({next_cr, next_lf, text.size()});
    std::string_view rest = text.substr(from, end - from);
    from = end + 1;
    if (end < text.size() && text[end] == '\r' && from < text.size() &&
        text[from] == '\n') {
      ++from;
    }
    if (rest.size() > static_cast<size_t>(kEnterUseLineWidth)) {
      // Typed forms, so that its line ends can meet the etalon's.
      long_paragraph.assign(rest);
      NormalizeTypography(long_paragraph);
      rest = long_paragraph;
    }
    while (rest.size() > static_cast<size_t>(kEnterUseLineWidth) &&
           count < kMaxLines) {
      const Piece piece = FirstPiece(rest, t);
      add(rest.substr(0, piece.length), piece.wrap);
      rest.remove_prefix(piece.length);
    }
    if (count < kMaxLines) add(rest, kEndsWithEnter);
  }
  t.work_line_wrapped[count] = kEndsWithEnter;
  t.longest_work_line = longest;
  t.work_line_count = count;
  if (count > 0 && t.work_lines[count].empty()) --t.work_line_count;
  FinishWorkLines(t);
}

int EnterUseLineOfDisplayLine(std::string_view text, int width,
                              int display_line) {
  if (display_line <= 0) return display_line;
  int shown = 0;  // display lines before the paragraph
  int line = 0;   // evaluation lines before it
  for (const std::string& paragraph : SplitParagraphs(text)) {
    const int on_screen =
        static_cast<int>(WrapParagraph(paragraph, width).size());
    const int evaluated =
        static_cast<int>(WrapParagraph(paragraph, kEnterUseLineWidth).size());
    if (display_line <= shown + on_screen) {
      return line + std::min(display_line - shown, evaluated);
    }
    shown += on_screen;
    line += evaluated;
  }
  return line + (display_line - shown);
}

std::vector<std::string> EnterUseEtalonLines(std::string_view line) {
  const bool star = !line.empty() && line[0] == '*';
  std::vector<std::string> out =
      WrapParagraph(star ? line.substr(1) : line, kEnterUseLineWidth);
  if (star) out.front().insert(out.front().begin(), '*');
  // Spaces hanging at a wrap are cut as a work line's are.
  for (std::string& part : out) {
    if (part.size() >
        static_cast<size_t>(kWorkLineReadLength) + (star ? 1 : 0)) {
      part.resize(kWorkLineReadLength);
    }
  }
  return out;
}

}  // namespace billora
