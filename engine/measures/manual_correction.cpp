/*
 * Works on the evaluation document as a vector of lines. FindCorrectionBlock finds where the notes
 * and the corrected summary begin, and CorrectedErrorTotal adds up every row prefix again.
 * PlanCorrectedSummary decides which old summary lines go and which new lines follow, and
 * ApplySummaryReplacement carries that plan out. Offsets count two characters per line end so they
 * match editor positions; NextRowToCorrect compares them with the block offset.
 */
#include "engine/measures/manual_correction.h"

#include <algorithm>

#include "engine/measures/grade.h"
#include "engine/measures/summary_rows.h"

namespace billora {
namespace {

constexpr char kGradeLabel[] = "  Oszt\xE1lyzat:";
constexpr char kNoGrade[] = "  -";
constexpr char kWithoutDevice[] = "  (Jav\xEDt\xF3szerkezet n\xE9lk\xFCl)";

std::size_t OffsetOfLine(const std::vector<std::string>& lines, int line) {
  std::size_t offset = 0;
  for (int i = 0; i < line && i < static_cast<int>(lines.size()); ++i) {
    offset += lines[i].size() + 2;
  }
  return offset;
}

// Returns the index of the first line at or after from that contains part, or -1.
int FindLine(const std::vector<std::string>& lines, std::string_view part,
             int from = 0) {
  for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
    if (lines[i].find(part) != std::string::npos) return i;
  }
  return -1;
}

// The digits before the ">" of an error prefix; 0 when there are none.
int LeadingCount(std::string_view line) {
  // Reading stops at the first non-digit, so "2>x" gives 2 and a blank prefix gives 0.
  int count = 0;
  for (char c : line) {
    if (c < '0' || c > '9') break;
    count = count * 10 + (c - '0');
  }
  return count;
}

std::string GradeRow(int keystrokes, int errors, bool correction_device) {
  const ErrorRateFigures figures = ComputeErrorRate(keystrokes, errors);
  std::string row = kGradeLabel;
  if (IsGraded(keystrokes, figures, correction_device)) {
    row += GradeText(figures.grade_value, correction_device);
  } else {
    row += kNoGrade;
  }
  // This suffix is added whenever there is no correction device, whether or not a grade was given.
  if (!correction_device) row += kWithoutDevice;
  return row;
}

}  // namespace

std::string ShownLineErrors(std::string_view selection) {
  // Only the first character is taken, so the dialog starts from the prefix's single digit.
  if (selection.empty() || selection.front() == ' ') return "0";
  return std::string(1, selection.front());
}

// Only the first '>' counts: "3>ab>" qualifies, while "12>" and ">3" do not.
bool HasErrorPrefix(std::string_view line) { return line.find('>') == 1; }

CorrectionBlock FindCorrectionBlock(const std::vector<std::string>& lines) {
  CorrectionBlock block;
  const int note = FindLine(lines, kCorrectionNoteLabel);
  block.line = note >= 0 ? note : static_cast<int>(lines.size());
  block.offset = OffsetOfLine(lines, block.line);
  // The end of the document has no line end after it.
  if (note < 0 && !lines.empty()) block.offset -= 2;
  return block;
}

std::string CorrectedPrefix(std::string_view new_errors) {
  return std::string(new_errors) + ">";
}

int CorrectedErrorTotal(const std::vector<std::string>& lines) {
  int total = 0;
  for (const std::string& line : lines) {
    // Lines of two characters or fewer are skipped, even with a prefix such as "3>".
    if (line.size() > 2 && HasErrorPrefix(line)) total += LeadingCount(line);
  }
  return total;
}

std::vector<std::string> CorrectedSummaryLines(const CorrectionInput& input,
                                               int total_errors) {
  // The keystrokes stay as evaluated; only the error total changes the figures below.
  const int keystrokes = input.keystrokes;
  return {
      std::string(kCorrectionNoteLabel) + std::to_string(input.line + 1) +
          ". sorban: " + input.old_errors + " helyett " + input.new_errors,
      std::string(kCorrectedSummaryTitle),
      "  Le\xFCt\xE9ssz\xE1m:  " + SummaryNumber(keystrokes),
      "  Hibasz\xE1m:    " + SummaryNumber(total_errors),
      "  Hibaezrel\xE9k: " + FormatErrorRate(keystrokes, total_errors),
      NetKeystrokesLabel(NetKeystrokes(keystrokes, total_errors)),
      GradeRow(keystrokes, total_errors, input.correction_device),
      std::string(kCorrectedSummaryEnd),
  };
}

SummaryReplacement PlanCorrectedSummary(const std::vector<std::string>& lines,
                                        const CorrectionInput& input) {
  SummaryReplacement plan;
  plan.total_errors = CorrectedErrorTotal(lines);
  const int title = FindLine(lines, kCorrectedSummaryTitle);
  if (title >= 0) {
    // The end marker is searched from the title on; without one, every line from the title to the
    // end is removed.
    const int end = FindLine(lines, kCorrectedSummaryEnd, title);
    plan.remove_first = title;
    plan.remove_last = end >= 0 ? end : static_cast<int>(lines.size()) - 1;
  } else {
    // Without an earlier summary, an empty line is appended before the new lines.
    plan.appended.emplace_back();
  }
  std::vector<std::string> summary =
      CorrectedSummaryLines(input, plan.total_errors);
  plan.appended.insert(plan.appended.end(), summary.begin(), summary.end());
  return plan;
}

std::vector<std::string> ApplySummaryReplacement(
    std::vector<std::string> lines, const SummaryReplacement& replacement) {
  if (replacement.remove_first >= 0) {
    // remove_last is inclusive, hence the + 1.
    lines.erase(lines.begin() + replacement.remove_first,
                lines.begin() + replacement.remove_last + 1);
  }
  lines.insert(lines.end(), replacement.appended.begin(),
               replacement.appended.end());
  return lines;
}

std::optional<int> NextRowToCorrect(const std::vector<std::string>& lines,
                                    int line, std::size_t block_offset) {
  for (int i = std::max(line + 1, 0); i < static_cast<int>(lines.size()); ++i) {
    // Only the first prefixed row below line is tried: if it lies too close to the block, nullopt
    // is returned without searching further.
    if (!HasErrorPrefix(lines[i])) continue;
    if (OffsetOfLine(lines, i) + kNextRowMargin < block_offset) return i;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace billora
