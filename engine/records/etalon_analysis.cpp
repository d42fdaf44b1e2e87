#include "engine/records/etalon_analysis.h"

#include <algorithm>

#include "engine/records/etalon_stream.h"
#include "engine/text/lines.h"

namespace billora {

namespace {

// Where the mark is looked for and put: a title and instructions above the
// text to copy rarely take more lines than this.
constexpr int kStartMarkSearchLines = 15;
constexpr int kStartMarkMinLineLength = 20;  // a text line, not a heading
constexpr std::size_t kStartMarkSearchSlack = 300;
// The mark taken out for the line table is looked for in this many
// characters.
constexpr std::size_t kMarkRemovalWindow = 721;
constexpr int kShortExerciseSpan = 5;  // count − text start below this
constexpr int kMaxSpaceJoins = 3;
constexpr int kEnterUseLineBelow = 72;
constexpr std::size_t kEnterUseMinLength = 30;

struct LocatedLine {
  std::size_t start = 0;  // offset of the line's first character in the text
  std::string text;
};

std::vector<LocatedLine> LocateLines(std::string_view text, int width) {
  std::vector<LocatedLine> out;
  std::size_t offset = 0;
  for (DisplayLine& line : WrapText(text, width)) {
    LocatedLine located;
    located.start = offset;
    offset += line.text.size() + (line.ends_paragraph ? kCrLf.size() : 0);
    located.text = std::move(line.text);
    out.push_back(std::move(located));
  }
  return out;
}

std::vector<std::string> Texts(const std::vector<LocatedLine>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const LocatedLine& line : lines) out.push_back(line.text);
  return out;
}

bool IsBlank(std::string_view line) { return line.empty() || line == " "; }

bool ContainsSeriesWord(std::string_view line) {
  for (std::string_view word : {"Feladatsor", "feladatsor", "FELADATSOR"}) {
    if (line.find(word) != std::string_view::npos) return true;
  }
  return false;
}

// Looks for the line ends without splitting: it runs on every analysis.
bool HasLongParagraph(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::size_t length = end - start;
    if (length > 0 && text[end - 1] == '\r') --length;
    if (length > static_cast<std::size_t>(kLongEtalonLine)) return true;
    start = end + 1;
  }
  return false;
}

// One more than the longest line shown whole: room for the start mark the
// analysis may put in front of it.
int ShownWidth(bool long_lines, int typing_width) {
  return long_lines ? typing_width
                    : std::max(typing_width, kLongEtalonLine + 1);
}

int TextStartLine(const std::vector<std::string>& lines, int count) {
  for (int k = 2; k <= count; ++k) {
    if (!lines[k - 1].empty() && lines[k - 2].empty()) return k;
  }
  return 1;
}

int CountLineBreaks(std::string_view text, int text_start_line) {
  const std::size_t mark = text.find('*');
  if (mark != std::string_view::npos) {
    return static_cast<int>(
        std::count(text.begin() + mark + 1, text.end(), '\r'));
  }
  // Without a mark the lines above the text start (a title and the empty
  // line under it) do not count.
  return static_cast<int>(std::count(text.begin(), text.end(), '\r')) -
         text_start_line + 1;
}

bool DetectEnterUse(std::string_view text, int line_breaks) {
  if (line_breaks < 1 || text.size() < kEnterUseMinLength) return false;
  const std::size_t mark = text.find('*');
  // 1-based position of the mark, 0 without one: the characters counted are
  // those from the mark to the end.
  const long mark_position =
      mark == std::string_view::npos ? 0 : static_cast<long>(mark) + 1;
  const long chars = static_cast<long>(text.size()) + 1 - mark_position;
  return chars / line_breaks < kEnterUseLineBelow;
}

std::size_t CountedEnd(const std::vector<LocatedLine>& lines, int count) {
  if (count <= 0) return 0;
  const LocatedLine& last = lines[count - 1];
  return last.start + last.text.size();
}

// Enter-use copies repeat the lines as they are shown, each as a line of its
// own, so the student presses Enter where the first copy has its line ends.
std::string RepeatLines(std::string_view text,
                        const std::vector<LocatedLine>& lines, int count,
                        int text_start_line, int copies) {
  std::string out(text.substr(0, CountedEnd(lines, count)));
  for (int copy = 0; copy < copies; ++copy) {
    for (int k = text_start_line; k <= count; ++k) {
      std::string_view line = lines[k - 1].text;
      if (!line.empty() && line.front() == '*') line.remove_prefix(1);
      out += kCrLf;
      out += line;
    }
  }
  return out;
}

// Flowing copies continue the paragraph, one space between them, so the
// student types them as one text. Only three joins are made this way; a
// fifth copy starts a paragraph of its own.
std::string RepeatFlowing(std::string_view text,
                          const std::vector<LocatedLine>& lines, int count,
                          int text_start_line, int copies) {
  std::string_view base = text.substr(0, CountedEnd(lines, count));
  while (!base.empty() &&
         (base.back() == ' ' || base.back() == '\r' || base.back() == '\n')) {
    base.remove_suffix(1);
  }
  const std::size_t mark = base.find('*');
  // Without a mark the title above the text start is not repeated.
  const std::size_t body_start =
      mark != std::string_view::npos
          ? mark + 1
          : std::min(lines[text_start_line - 1].start, base.size());
  const std::string_view body = base.substr(body_start);
  if (body.find_first_not_of(' ') == std::string_view::npos) {
    return std::string(text);
  }
  std::string out(base);
  out += ' ';
  for (int join = 1; join <= copies; ++join) {
    if (join > kMaxSpaceJoins) out += kCrLf;
    out += body;
    out += ' ';
  }
  return out;
}

struct MarkedText {
  std::string text;
  bool inserted = false;
};

std::size_t FindStartMarkPlace(std::string_view text,
                               const std::vector<LocatedLine>& lines,
                               int range) {
  std::size_t length_before = 0;
  for (int k = 2; k <= range; ++k) {
    length_before += lines[k - 2].text.size();
    const std::string& line = lines[k - 1].text;
    if (line.size() <= static_cast<std::size_t>(kStartMarkMinLineLength) ||
        !lines[k - 2].text.empty()) {
      continue;
    }
    std::string area(text.substr(
        0, std::min(text.size(), length_before + kStartMarkSearchSlack)));
    for (char& c : area) {
      if (static_cast<unsigned char>(c) < 32) c = ' ';
    }
    const std::size_t found = area.find(line);
    return found == std::string::npos ? 0 : found;
  }
  return 0;
}

MarkedText PlaceStartMark(std::string_view text, int width) {
  const std::vector<LocatedLine> lines = LocateLines(text, width);
  // Counted lines rather than all: the last shown line may belong to the
  // text itself when the file does not end with a line break.
  const int range =
      std::min(kStartMarkSearchLines, CountEtalonLines(Texts(lines)));
  for (int k = 1; k <= range; ++k) {
    if (!lines[k - 1].text.empty() && lines[k - 1].text.front() == '*') {
      return {std::string(text), false};
    }
  }
  const std::size_t place = FindStartMarkPlace(text, lines, range);
  std::string marked(text);
  marked.insert(place, 1, '*');
  return {std::move(marked), true};
}

std::vector<std::string> FillLineTable(std::string_view editor_text,
                                       int width) {
  std::string text(editor_text);
  const std::size_t mark =
      text.substr(0, std::min(text.size(), kMarkRemovalWindow)).find('*');
  if (mark != std::string::npos) text.erase(mark, 1);
  const std::vector<std::string> lines = DisplayLineTexts(text, width);
  const int count = std::min(CountEtalonLines(lines), kEtalonTableCapacity);
  std::vector<std::string> table;
  table.reserve(count);
  for (int k = 0; k < count; ++k) {
    table.push_back(lines[k].substr(0, kEtalonEntryLength));
  }
  if (!table.empty() && table.back().empty()) table.pop_back();
  return table;
}

int LongestEntry(const std::vector<std::string>& table) {
  int longest = 0;
  for (const std::string& entry : table) {
    const std::size_t last = entry.find_last_not_of(' ');
    int length = last == std::string::npos ? 0 : static_cast<int>(last) + 1;
    if (length > 0 && entry.front() == '*') --length;
    longest = std::max(longest, length);
  }
  return longest;
}

}  // namespace

int ShownEtalonWidth(std::string_view text, int typing_width) {
  return ShownWidth(HasLongParagraph(text), typing_width);
}

int CountEtalonLines(const std::vector<std::string>& display_lines) {
  int count = static_cast<int>(display_lines.size());
  for (int pass = 0; pass < 2; ++pass) {
    if (count > 0 && IsBlank(display_lines[count - 1])) --count;
  }
  return count;
}

EtalonScan ScanEtalon(std::string_view text, const EtalonSettings& settings) {
  EtalonScan scan;
  scan.text = NormalizeLineEnds(text);
  scan.long_lines = HasLongParagraph(scan.text);
  scan.width = ShownWidth(scan.long_lines, settings.width);
  scan.display_lines = DisplayLineTexts(scan.text, scan.width);
  scan.line_count = CountEtalonLines(scan.display_lines);
  if (settings.plain_text && scan.line_count > 3) {
    scan.series_word_in_line1 = ContainsSeriesWord(scan.display_lines[0]);
    scan.series_word_in_line2 = ContainsSeriesWord(scan.display_lines[1]);
  }
  return scan;
}

EtalonAnalysis ContinueEtalonAnalysis(EtalonScan scan,
                                      const EtalonSettings& settings) {
  EtalonAnalysis result;
  result.scan = std::move(scan);
  const EtalonScan& s = result.scan;
  const int count = s.line_count;

  result.text_start_line = TextStartLine(s.display_lines, count);
  result.line_breaks = CountLineBreaks(s.text, result.text_start_line);
  result.uses_enter = DetectEnterUse(s.text, result.line_breaks);

  std::string text = s.text;
  const int repeats = std::clamp(settings.short_task_repeats, 1, 5);
  if (count > 0 && count - result.text_start_line < kShortExerciseSpan &&
      repeats > 1) {
    const std::vector<LocatedLine> lines = LocateLines(text, s.width);
    std::string repeated =
        result.uses_enter ? RepeatLines(text, lines, count,
                                        result.text_start_line, repeats - 1)
                          : RepeatFlowing(text, lines, count,
                                          result.text_start_line, repeats - 1);
    if (repeated != text) {
      result.copies_added = repeats - 1;
      text = std::move(repeated);
    }
  }

  // Copies joined into one paragraph may make a line too long to show whole.
  result.width = result.copies_added > 0
                     ? ShownEtalonWidth(text, settings.width)
                     : s.width;
  MarkedText marked = PlaceStartMark(text, result.width);
  result.editor_text = std::move(marked.text);
  result.start_mark_inserted = marked.inserted;
  result.start_mark_offset = result.editor_text.find('*');
  result.display_lines = DisplayLineTexts(result.editor_text, result.width);
  for (std::size_t k = 0; k < result.display_lines.size(); ++k) {
    const std::string& line = result.display_lines[k];
    if (!line.empty() && line.front() == '*') {
      result.start_mark_line = static_cast<int>(k) + 1;
      result.first_line_length = static_cast<int>(line.size()) - 1;
      break;
    }
  }

  result.line_table = FillLineTable(result.editor_text, result.width);
  result.longest_line = LongestEntry(result.line_table);
  result.lines_fit = result.longest_line < kLinesFitBelow;
  result.stream = BuildEtalonStream(result.editor_text);
  return result;
}

EtalonAnalysis AnalyseEtalon(std::string_view text,
                             const EtalonSettings& settings) {
  return ContinueEtalonAnalysis(ScanEtalon(text, settings), settings);
}

}  // namespace billora
