/*
 * Turns a typed work into the line table the comparison reads, and decides whether its lines were
 * ended with Enter. PrepareWorkLines fills work_lines from index 1, sets the count and the longest
 * length, calls WorkUsesEnter on the whole text, then calls FinishWorkLines. ConfirmEnterUse may
 * later clear enter_use after asking the user. FinishWorkLines works only on the table, over
 * indices 1 to work_line_count.
 */
#include "engine/measures/work_lines.h"

#include <algorithm>

#include "engine/measures/header_end.h"
#include "engine/text/lines.h"
#include "engine/text/typography.h"

namespace billora {

const char kEnterUseMismatchQuestion[] =
    "Az dolgozat enterhaszn\xE1lattal,\r\naz etalon enterhaszn\xE1lat "
    "n\xE9lk\xFCl k\xE9sz\xFClt\r\n\r\nFolytatja?";

std::string LongLineEnterUseQuestion(int longest_line) {
  return "A dolgozat leghosszab sora " + std::to_string(longest_line) +
         " karakterb\xF5l \xE1ll," + "\r\n" +
         "de gyakori az enterhaszn\xE1lat is!" + "\r\n\r\n" +
         "Ez a dolgozat enterek n\xE9lk\xFCli sortart\xF3 m\xE1sol\xE1s?";
}

namespace {

// Paragraphs of `text` that hold something typed (not empty, spaces or a
// lone "¶"), and the display lines they take at `width`.
void CountTypedParagraphs(std::string_view text, int width, int& paragraphs,
                          int& lines) {
  for (const std::string& paragraph : SplitParagraphs(text)) {
    // The explicit length of 2 makes the set a space plus the pilcrow byte; an empty paragraph
    // also gives npos and is skipped.
    const bool blank = paragraph.find_first_not_of(
                           std::string_view(" \xB6", 2)) == std::string::npos;
    if (blank) continue;
    ++paragraphs;
    lines += static_cast<int>(WrapParagraph(paragraph, width).size());
  }
}

}  // namespace

bool WorkUsesEnter(std::string_view text, int width, bool etalon_uses_enter) {
  // Display lines per paragraph from which a work is read as flowing.
  constexpr int kFlowingLinesPerParagraph = 3;
  const std::string normalized = NormalizeLineEnds(text);
  std::string_view body(normalized);
  // The header end may lie past the text, so min keeps remove_prefix in range; the newline that
  // closes the header is dropped next.
  body.remove_prefix(std::min(FindHeaderEnd(normalized, width), body.size()));
  if (!body.empty() && body.front() == '\n') body.remove_prefix(1);
  int paragraphs = 0;
  int lines = 0;
  CountTypedParagraphs(body, width, paragraphs, lines);
  // A work without a header whose first paragraphs wrap can look like all
  // header to the header scan: then the whole text is the typed text.
  if (paragraphs == 0)
    CountTypedParagraphs(normalized, width, paragraphs, lines);
  if (paragraphs == 0) return etalon_uses_enter;
  // This is an integer average: 5 lines over 2 paragraphs gives 2, which falls between the two
  // limits and leaves the etalon's choice.
  const int per_paragraph = lines / paragraphs;
  if (per_paragraph >= kFlowingLinesPerParagraph) return false;
  if (paragraphs >= 2 && per_paragraph <= 1) return true;
  return etalon_uses_enter;
}

void PrepareWorkLines(const std::vector<std::string>& display_lines,
                      std::string_view text, const WorkLineOptions& options,
                      EvaluationTables& tables) {
  for (auto& line : tables.work_lines) line.clear();
  int copied = 0;
  int longest = 0;
  for (const std::string& line : display_lines) {
    if (copied >= kMaxLines) continue;  // the table holds 440 lines
    // Slots are 1-based, hence the pre-increment. Lines past kMaxLines are skipped but the loop
    // still runs to the end.
    std::string& slot = tables.work_lines[++copied];
    slot.assign(line, 0, std::min<size_t>(line.size(), kWorkLineReadLength));
    // The longest length is measured after the cut to kWorkLineReadLength.
    longest = std::max<int>(longest, slot.size());
  }
  tables.longest_work_line = longest;
  tables.work_line_count = copied;
  // A trailing empty editor line is not counted, though its slot was assigned.
  if (copied > 0 && tables.work_lines[copied].empty()) --tables.work_line_count;

  tables.enter_use =
      WorkUsesEnter(text, options.width, tables.etalon_uses_enter);
  FinishWorkLines(tables);
}

bool ConfirmEnterUse(EvaluationTables& tables, const AskYesNo& ask) {
  // An unset ask answers yes to every question.
  auto yes = [&](std::string_view question) { return !ask || ask(question); };
  // A work read as Enter-typed whose longest line is over 80 characters is queried; a yes
  // reclassifies it as typed without Enter.
  if (tables.enter_use && tables.longest_work_line > 80 &&
      yes(LongLineEnterUseQuestion(tables.longest_work_line))) {
    tables.enter_use = false;
  }
  // Here the etalon has no Enter but the work still does: a no ends the evaluation, and a yes goes
  // on as without Enter.
  if (!tables.etalon_uses_enter && tables.enter_use) {
    if (!yes(kEnterUseMismatchQuestion)) return false;
    tables.enter_use = false;
  }
  return true;
}

void FinishWorkLines(EvaluationTables& tables) {
  auto& lines = tables.work_lines;
  int& count = tables.work_line_count;
  // A lone TAB last line is dropped before the blank-line trimming, so blank lines above it go
  // too.
  if (count > 0 && lines[count] == "\t") lines[count--].clear();
  while (count > 0 &&
         lines[count].find_first_not_of(' ') == std::string::npos) {
    lines[count--].clear();
  }
  if (count > 0 && (lines[1].empty() ||
                    (lines[1].size() == 1 &&
                     static_cast<unsigned char>(lines[1][0]) == kPilcrow))) {
    // Each line moves up one slot together with its wrapped flag, and the freed last slot is
    // cleared.
    for (int i = 1; i < count; ++i) {
      lines[i].swap(lines[i + 1]);
      tables.work_line_wrapped[i] = tables.work_line_wrapped[i + 1];
    }
    tables.work_line_wrapped[count] = 0;
    lines[count--].clear();
  }
  if (count > 0 && !lines[count].empty() && lines[count].back() == ' ') {
    lines[count].pop_back();
  }
  tables.work_has_ellipsis = false;
  // Typography is normalised before the ellipsis search, so an ellipsis produced by normalisation
  // also sets the flag.
  for (int i = 1; i <= count; ++i) {
    NormalizeTypography(lines[i]);
    if (lines[i].find(static_cast<char>(kEllipsisChar)) != std::string::npos) {
      tables.work_has_ellipsis = true;
    }
  }
}

}  // namespace billora
