#include "engine/online/downloaded_text.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/online/copy_text_texts.h"
#include "engine/records/etalon_stream.h"
#include "engine/text/display_lines.h"
#include "engine/text/lines.h"
#include "engine/typing/known_words.h"

namespace billora {
namespace {

// The etalon window and the evaluation lines hold no more.
constexpr int kMaxWidth = 115;

bool StartsText(const std::string& line) {
  return !line.empty() && line.front() == '*';
}

// Title lines as they are, then every line from the "*" on with a space at
// its end, run together into one paragraph.
std::string FlowingEtalonText(const std::vector<std::string>& lines) {
  const auto start = std::find_if(lines.begin(), lines.end(), StartsText);
  std::string text = JoinCrLf(std::vector<std::string>(lines.begin(), start));
  if (start == lines.end()) return text;
  if (start != lines.begin()) text += kCrLf;
  // Empty lines after the text would only add spaces past its end.
  auto end = lines.end();
  while (end != start + 1 &&
         (end - 1)->find_first_not_of(' ') == std::string::npos) {
    --end;
  }
  for (auto line = start; line != end; ++line) {
    text += *line;
    // A mark on a line of its own is followed by the text, not by a space.
    if (line == start && *line == "*") continue;
    if (line->empty() || line->back() != ' ') text += ' ';
  }
  return text;
}

std::vector<std::string> LineTable(std::string text, std::size_t mark,
                                   int width) {
  if (mark != std::string::npos) text.erase(mark, 1);
  const std::vector<std::string> lines = DisplayLineTexts(text, width);
  const int count = std::min(CountEtalonLines(lines), kEtalonTableCapacity);
  std::vector<std::string> table;
  for (int k = 0; k < count; ++k) {
    table.push_back(lines[k].substr(0, kEtalonEntryLength));
  }
  return table;
}

// The etalon window's lines: the start mark stands before the text's first
// line but takes no room in it, so that every line breaks where the
// typist's line does.
std::vector<std::string> WindowLines(const std::string& text, int width) {
  std::vector<std::string> lines;
  bool marked = false;
  for (const std::string& paragraph : SplitParagraphs(text)) {
    const bool mark = !marked && StartsText(paragraph);
    std::vector<std::string> wrapped =
        WrapParagraph(std::string_view(paragraph).substr(mark ? 1 : 0), width);
    if (mark) {
      wrapped.front().insert(0, "*");
      marked = true;
    }
    lines.insert(lines.end(), std::make_move_iterator(wrapped.begin()),
                 std::make_move_iterator(wrapped.end()));
  }
  return lines;
}

// Spaces hanging at a line's end take no room.
int LongestEntry(const std::vector<std::string>& table) {
  int longest = 0;
  for (const std::string& entry : table) {
    const std::size_t last = entry.find_last_not_of(' ');
    const int length =
        last == std::string::npos ? 0 : static_cast<int>(last) + 1;
    longest = std::max(longest, length);
  }
  return longest;
}

EtalonAnalysis AnalyseFlowingEtalon(std::string text, int width) {
  EtalonAnalysis a;
  a.scan.text = text;
  a.scan.width = width;
  a.scan.display_lines = DisplayLineTexts(text, width);
  a.scan.line_count = CountEtalonLines(a.scan.display_lines);
  for (const std::string& paragraph : SplitParagraphs(text)) {
    if (paragraph.size() > static_cast<std::size_t>(kLongEtalonLine)) {
      a.scan.long_lines = true;
    }
  }

  a.uses_enter = false;
  a.width = width;
  a.display_lines = WindowLines(text, width);
  a.editor_text = std::move(text);
  a.start_mark_offset = a.editor_text.find('*');
  for (std::size_t k = 0; k < a.display_lines.size(); ++k) {
    if (StartsText(a.display_lines[k])) {
      a.start_mark_line = static_cast<int>(k) + 1;
      a.first_line_length = static_cast<int>(a.display_lines[k].size()) - 1;
      break;
    }
  }
  a.text_start_line = std::max(a.start_mark_line, 1);
  a.line_table = LineTable(a.editor_text, a.start_mark_offset, width);
  a.longest_line = LongestEntry(a.line_table);
  a.lines_fit = a.longest_line < kLinesFitBelow;
  a.stream = BuildEtalonStream(a.editor_text);
  return a;
}

}  // namespace

std::string ReplaceTypographicQuotes(std::string_view line) {
  std::string out(line);
  for (char& c : out) {
    switch (static_cast<unsigned char>(c)) {
      case 132:
      case 147:
        c = '"';
        break;
      case 150:
      case 151:
        c = '-';
        break;
      case 146:
        c = '\'';
        break;
      default:
        break;
    }
  }
  return out;
}

DownloadedText AnalyseDownloadedText(
    const std::vector<std::string>& payload_lines, int typing_width) {
  DownloadedText result;
  result.lines.reserve(payload_lines.size());
  for (const std::string& line : payload_lines) {
    result.lines.push_back(ReplaceTypographicQuotes(line));
  }
  result.etalon_words = EtalonWordList(result.lines);
  result.word_count_status = kWordCountPrefix +
                             std::to_string(result.etalon_words.size()) +
                             kWordCountSuffix;
  result.etalon = AnalyseFlowingEtalon(FlowingEtalonText(result.lines),
                                       std::clamp(typing_width, 1, kMaxWidth));
  return result;
}

}  // namespace billora
