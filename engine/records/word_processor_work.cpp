#include "engine/records/word_processor_work.h"

#include <algorithm>
#include <cstddef>

#include "engine/measures/evaluation_state.h"
#include "engine/text/lines.h"

namespace billora {

namespace {

constexpr char kPilcrowChar = static_cast<char>(kPilcrow);
constexpr char kEllipsis = static_cast<char>(kEllipsisChar);

// Empty lines at the top of a converted document are the word processor's
// spacing, not the student's.
constexpr int kTopEmptyLinesRemoved = 4;
// The tail mark is looked for this many editor lines back from the end.
constexpr int kTailMarkLookBack = 15;
constexpr std::size_t kShortTailMark = 5;    // shorter: the line before helps
constexpr std::size_t kTailMarkPrefix = 11;  // taken from the line before
constexpr std::size_t kLongTailMark = 30;    // longer: only its end is used
constexpr std::size_t kTailMarkEnd = 20;
// Only a tail mark longer than this matches a line it is contained in when
// page-header lines are looked for.
constexpr std::size_t kLooseTailMatchAbove = 5;
constexpr int kMaxLayoutLines = 439;
// A layout line longer than this (the typed text's part) is a long line.
constexpr std::size_t kLongLayoutLine = 105;
// Width the editor is widened to for long lines or a very short layout.
constexpr int kWideEditorLine = 98;
// A screen line of the widened editor this long or longer is broken by hand.
constexpr int kWideLineBreakFrom = 103;
// Page-header lines at the end that are many and long are body text.
constexpr int kMaxHeaderLines = 15;
constexpr int kMaxHeaderAverage = 70;
constexpr std::size_t kHeaderLineCut = 94;
// An enter-use work has shorter lines on average per paragraph end.
constexpr int kEnterUseAverageBelow = 109;
constexpr int kEnterUseMoreLinesThan = 5;
// A line the word processor wrapped is joined to its paragraph's end when
// both fit on a typed line together.
constexpr std::size_t kMergedLineMax = 70;
// Courier route: editor lines per paragraph end of an enter-use work.
constexpr int kCourierLinesPerCrBelow = 2;
// The header is looked for among these editor lines (1-based).
constexpr int kHeaderSearchFirst = 2;
constexpr int kHeaderSearchLast = 15;

bool EndsInHyphenatedWord(std::string_view line) {
  const std::size_t n = line.size();
  return n > 0 && line[n - 1] == '-' && (n < 2 || line[n - 2] != ' ');
}

bool EndsWithPilcrow(std::string_view line) {
  return !line.empty() && line.back() == kPilcrowChar;
}

std::string WithoutPilcrow(std::string_view line) {
  return std::string(EndsWithPilcrow(line) ? line.substr(0, line.size() - 1)
                                           : line);
}

std::string RemoveTopEmptyLines(std::string text) {
  for (int i = 0; i < kTopEmptyLinesRemoved && text.starts_with(kCrLf); ++i) {
    text.erase(0, kCrLf.size());
  }
  return text;
}

std::string MarkParagraphEnds(std::string_view text) {
  std::string out;
  const std::vector<std::string> paragraphs = SplitParagraphs(text);
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    out += paragraphs[p];
    if (p + 1 < paragraphs.size()) {
      out += kPilcrowChar;
      out += kCrLf;
    }
  }
  return out;
}

// The page-header lines above the text, unless the text already starts with
// them.
std::string PutHeaderAbove(const std::string& text,
                           const std::vector<std::string>& header) {
  if (header.empty() || (header.size() == 1 && header[0].empty())) return text;
  const std::vector<std::string> paragraphs = SplitParagraphs(text);
  if (!paragraphs.empty() && paragraphs.front() == header.front()) return text;
  std::string out;
  for (const std::string& line : header) {
    out += line;
    out += kCrLf;
  }
  if (!header.back().empty()) out += kCrLf;
  return out + text;
}

}  // namespace

std::string TailMark(const std::vector<std::string>& editor_lines) {
  const int n = static_cast<int>(editor_lines.size());
  for (int k = n - 1; k >= 0 && k >= n - kTailMarkLookBack; --k) {
    const std::string& line = editor_lines[k];
    if (line.empty() || line == " ") continue;
    std::string mark = line;
    if (mark.size() < kShortTailMark && k > 0) {
      const std::string& before = editor_lines[k - 1];
      mark = before.substr(before.size() -
                           std::min(before.size(), kTailMarkPrefix)) +
             mark;
    } else if (mark.size() > kLongTailMark) {
      mark = mark.substr(mark.size() - kTailMarkEnd);
    }
    return mark;
  }
  return "";
}

namespace {

bool ContainsEither(const std::string& line, const std::string& mark) {
  if (mark.empty() || line.empty()) return false;
  return line.find(mark) != std::string::npos ||
         mark.find(line) != std::string::npos;
}

bool MatchesTailForHeader(const std::string& line, const std::string& mark) {
  if (mark.size() > kLooseTailMatchAbove) return ContainsEither(line, mark);
  return !mark.empty() && line == mark;
}

// The end (exclusive) of the first part of an over-long line: from
// `search_from` (1-based) on, the first space, or the first "-" that is not
// the last character nor followed by a space; at most kLayoutSplitLimit.
std::size_t SplitPoint(const std::string& line, int search_from) {
  const std::size_t limit =
      std::min(line.size(), static_cast<std::size_t>(kLayoutSplitLimit));
  for (std::size_t i = search_from - 1; i < limit; ++i) {
    if (line[i] == ' ') return i + 1;
    if (line[i] == '-' && i + 1 < line.size() && line[i + 1] != ' ') {
      return i + 1;
    }
  }
  return limit;
}

std::string ReplaceFirstDots(std::string line) {
  if (const std::size_t at = line.find("..."); at != std::string::npos) {
    line.replace(at, 3, 1, kEllipsis);
  }
  return line;
}

struct LayoutTable {
  std::vector<std::string> lines;
  int read = 0;            // layout lines read
  bool long_line = false;  // a typed line wider than the evaluation reads
  bool split = false;      // a line was split in two
};

void AddSplitLine(const std::string& line, LayoutTable& table) {
  const std::vector<std::string> parts = SplitLayoutLine(line);
  if (parts.size() > 1) table.split = true;
  for (const std::string& part : parts) {
    table.lines.push_back(part);
  }
}

LayoutTable ReadLayout(const std::vector<std::string>& layout,
                       const std::string& tail_mark) {
  LayoutTable table;
  bool text_ended = false;
  const int count = std::min(static_cast<int>(layout.size()), kMaxLayoutLines);
  for (int i = 0; i < count; ++i) {
    const std::string& line = layout[i];
    if (!text_ended && line.size() > kLongLayoutLine) table.long_line = true;
    if (ContainsEither(line, tail_mark)) text_ended = true;
    AddSplitLine(ReplaceFirstDots(line), table);
  }
  table.read = count;
  return table;
}

// Consumes from `text` at `pos` the characters of one screen line, copying
// them to `out`. Spaces may differ between the two; an ellipsis character
// stands for three dots either way. Stops at a paragraph end.
void ConsumeLine(std::string_view line, const std::string& text,
                 std::size_t& pos, std::string& out) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ') continue;
    // A tab is drawn as spaces, so it stands for no screen character.
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
      out += text[pos++];
    if (pos >= text.size() || text[pos] == kPilcrowChar || text[pos] == '\r') {
      return;
    }
    if (c == kEllipsis && text[pos] == '.') {
      for (int dot = 0; dot < 3 && pos < text.size() && text[pos] == '.';
           ++dot) {
        out += text[pos++];
      }
      continue;
    }
    if (c == '.' && text[pos] == kEllipsis && line.substr(i, 3) == "...") {
      i += 2;
    }
    // A hyphen the text does not have there is the word processor's own
    // drawing: taking a letter of the text for it would shift every line
    // after it.
    if (c == '-' && text[pos] != '-') continue;
    out += text[pos++];
  }
}

bool AtParagraphEnd(const std::string& text, std::size_t pos) {
  return pos < text.size() && text[pos] == kPilcrowChar;
}

void CopyParagraphEnd(const std::string& text, std::size_t& pos,
                      std::string& out) {
  out += text[pos++];
  if (text.compare(pos, kCrLf.size(), kCrLf) == 0) {
    out += kCrLf;
    pos += kCrLf.size();
  }
}

// The marked editor text with a line break at the end of every screen line
// that does not end a paragraph, and "-" before it where the word processor
// hyphenated a word by itself.
std::string ReproduceLayout(const std::string& marked, const LayoutTable& table,
                            std::size_t body_lines, bool long_line) {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t k = 0; k < body_lines && pos < marked.size(); ++k) {
    std::string line = WithoutPilcrow(table.lines[k]);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) {
      // An empty paragraph; elsewhere a layout line the editor lacks.
      if (AtParagraphEnd(marked, pos)) CopyParagraphEnd(marked, pos, out);
      continue;
    }
    // Empty paragraphs the layout left out.
    while (AtParagraphEnd(marked, pos)) CopyParagraphEnd(marked, pos, out);
    // A justified line may draw spaces before the hyphen of a word it
    // hyphenated ("leg -"): the text tells whether a hyphen is there.
    const bool hyphen = line.back() == '-';
    if (hyphen) {
      line.pop_back();
      while (!line.empty() && line.back() == ' ') line.pop_back();
    }
    ConsumeLine(line, marked, pos, out);
    bool automatic_hyphen = false;
    if (hyphen) {
      std::size_t dash = pos;
      while (dash < marked.size() && marked[dash] == ' ') ++dash;
      if (dash < marked.size() && marked[dash] == '-') {
        out.append(marked, pos, dash + 1 - pos);
        pos = dash + 1;
      } else {
        automatic_hyphen = pos == dash && pos > 0 && pos < marked.size() &&
                           marked[pos - 1] != ' ' &&
                           marked[pos] != kPilcrowChar && marked[pos] != '\r';
      }
    }
    while (pos < marked.size() && (marked[pos] == ' ' || marked[pos] == '\t')) {
      out += marked[pos++];
    }
    if (pos >= marked.size()) break;
    if (AtParagraphEnd(marked, pos)) {
      CopyParagraphEnd(marked, pos, out);
    } else if (automatic_hyphen) {
      out += '-';
      out += kCrLf;
    } else if (!long_line) {
      out += kCrLf;
    }
  }
  out.append(marked, pos, std::string::npos);
  return out;
}

// A very short layout: every screen line of the widened editor gets a line
// break after it.
std::string BreakScreenLines(const std::string& marked) {
  std::vector<std::string> lines;
  for (std::string line : DisplayLineTexts(marked, kWideEditorLine)) {
    if (!EndsWithPilcrow(line) &&
        line.size() >= static_cast<std::size_t>(kWideLineBreakFrom)) {
      const std::size_t at = SplitPoint(line, kLayoutSplitSearchStart);
      lines.push_back(line.substr(0, at));
      line.erase(0, at);
    }
    lines.push_back(std::move(line));
  }
  std::string out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) out += kCrLf;
    out += lines[k];
  }
  return out;
}

// The page-header lines the word processor put after the body: the lines
// after the last one that matches the tail mark. Returns the index of the
// first of them (the body's end) and fills `header`.
std::size_t TakeTrailingHeader(const LayoutTable& table,
                               const std::string& tail_mark,
                               std::vector<std::string>& header) {
  const std::size_t n = table.lines.size();
  std::size_t body_end = n;
  for (std::size_t k = n; k > 0; --k) {
    if (MatchesTailForHeader(WithoutPilcrow(table.lines[k - 1]), tail_mark)) {
      body_end = k;
      break;
    }
  }
  std::size_t header_end = n;
  const int count = static_cast<int>(n - body_end);
  if (n > static_cast<std::size_t>(kMaxLines)) return body_end;
  if (count > kMaxHeaderLines) {
    std::size_t total = 0;
    for (std::size_t k = body_end; k < n; ++k) total += table.lines[k].size();
    if (total > static_cast<std::size_t>(kMaxHeaderAverage) * count)
      return body_end;
  }
  while (header_end > body_end &&
         WithoutPilcrow(table.lines[header_end - 1]).empty()) {
    --header_end;
  }
  for (std::size_t k = body_end; k < header_end; ++k) {
    header.push_back(WithoutPilcrow(table.lines[k]).substr(0, kHeaderLineCut));
  }
  return body_end;
}

void FillEntries(std::vector<std::string> lines, std::vector<bool> paragraph,
                 StoredWorkAnalysis& result) {
  int paragraph_ends = 0;
  std::size_t total = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (paragraph[k]) ++paragraph_ends;
    total += lines[k].size();
  }
  const int n = static_cast<int>(lines.size());
  result.line_ends = paragraph_ends;
  result.display_line_count = n;
  result.enter_use =
      paragraph_ends > 0 &&
      static_cast<int>(total) / paragraph_ends < kEnterUseAverageBelow &&
      n > kEnterUseMoreLinesThan;
  if (result.enter_use) {
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
      const bool among_last_two = k + 1 + 2 >= lines.size();
      if (!paragraph[k] && paragraph[k + 1] && !among_last_two &&
          lines[k].size() + lines[k + 1].size() <= kMergedLineMax) {
        lines[k] += lines[k + 1];
        paragraph[k] = true;
        lines.erase(lines.begin() + k + 1);
        paragraph.erase(paragraph.begin() + k + 1);
      }
    }
  }
  const std::size_t stored = std::min(lines.size(), std::size_t{kMaxLines});
  for (std::size_t k = 0; k < stored; ++k) {
    result.longest_line =
        std::max(result.longest_line, static_cast<int>(lines[k].size()));
    result.line_lengths.push_back(static_cast<int>(lines[k].size()));
    result.hyphenated.push_back(EndsInHyphenatedWord(lines[k]));
    result.lines.push_back(std::move(lines[k]));
  }
}

StoredWorkAnalysis AnalyseCourierWork(const ConvertedWorkInput& input,
                                      int width) {
  std::string text = RemoveTopEmptyLines(NormalizeLineEnds(input.editor_text));
  text = RemoveTopEmptyLines(PutHeaderAbove(text, input.header_lines));
  StoredWorkAnalysis result = AnalyseStoredWork(text, width);

  // A header above the first empty line does not widen the work.
  std::size_t from = 0;
  const std::size_t last = std::min(
      result.lines.size(), static_cast<std::size_t>(kHeaderSearchLast));
  for (std::size_t k = kHeaderSearchFirst - 1; k < last; ++k) {
    if (result.lines[k].empty()) {
      from = k;
      break;
    }
  }
  result.longest_line = 0;
  for (std::size_t k = from; k < result.lines.size(); ++k) {
    result.longest_line =
        std::max(result.longest_line, static_cast<int>(result.lines[k].size()));
  }

  const int lines = result.display_line_count;
  const int ends = result.line_ends;
  result.enter_use = ends > 0 && lines / ends < kCourierLinesPerCrBelow &&
                     !(lines == 3 && ends < 3);
  return result;
}

StoredWorkAnalysis AnalyseLayoutWork(const ConvertedWorkInput& input,
                                     int width) {
  const std::string text =
      RemoveTopEmptyLines(NormalizeLineEnds(input.editor_text));
  const std::string tail_mark = TailMark(DisplayLineTexts(text, width));
  const std::string marked = MarkParagraphEnds(text);

  LayoutTable table = ReadLayout(input.layout_lines, tail_mark);
  const bool few_lines = table.read < 3;
  const bool long_line = table.long_line;
  if (long_line || few_lines) {
    LayoutTable wide;
    wide.read = table.read;
    wide.long_line = table.long_line;
    wide.split = table.split;
    for (const std::string& line : DisplayLineTexts(marked, kWideEditorLine)) {
      AddSplitLine(line, wide);
    }
    table = std::move(wide);
  }

  std::string shown;
  if (few_lines) {
    shown = BreakScreenLines(marked);
  } else {
    std::vector<std::string> header;
    const std::size_t body_end = TakeTrailingHeader(table, tail_mark, header);
    for (const std::string& line : header) {
      shown += line;
      shown += kPilcrowChar;
      shown += kCrLf;
    }
    shown += ReproduceLayout(marked, table, body_end, long_line);
    // The block after the typed text usually starts with the empty line
    // before the page header; by now it carries its "¶".
    const std::vector<std::string> first = SplitParagraphs(shown);
    const std::string first_line =
        first.empty() ? std::string("x") : WithoutPilcrow(first[0]);
    if (first_line.empty() || first_line == " ") {
      shown.erase(0, first[0].size() + kCrLf.size());
    }
  }

  // The editor is as wide as the word processor's lines; a widened one
  // holds kWideEditorLine characters.
  const int shown_width =
      (long_line || few_lines) ? kWideEditorLine : kMaxLineLength;
  std::vector<std::string> lines;
  std::vector<bool> paragraph;
  for (const std::string& line : DisplayLineTexts(shown, shown_width)) {
    paragraph.push_back(EndsWithPilcrow(line));
    lines.push_back(WithoutPilcrow(line).substr(0, kMaxLineLength));
  }
  if (!lines.empty() && lines.back().empty() && !paragraph.back()) {
    lines.pop_back();
    paragraph.pop_back();
  }

  StoredWorkAnalysis result;
  FillEntries(std::move(lines), std::move(paragraph), result);
  if (table.split) result.enter_use = false;
  result.display_text = std::move(shown);
  return result;
}

}  // namespace

std::vector<std::string> SplitLayoutLine(const std::string& line) {
  std::vector<std::string> parts;
  std::string rest = line;
  while (rest.size() >= static_cast<std::size_t>(kLayoutLineSplitFrom)) {
    const std::size_t at = SplitPoint(rest, kLayoutSplitSearchStart);
    parts.push_back(rest.substr(0, at));
    rest.erase(0, at);
  }
  parts.push_back(std::move(rest));
  return parts;
}

StoredWorkAnalysis AnalyseConvertedWork(const ConvertedWorkInput& input,
                                        int width) {
  return input.courier_route ? AnalyseCourierWork(input, width)
                             : AnalyseLayoutWork(input, width);
}

}  // namespace billora
