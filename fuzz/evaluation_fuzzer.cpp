// Any pair of texts through a whole stored-work evaluation: it has to end,
// without a sanitizer report, inside the fixed tables.
//
// Input layout: byte 0 chooses the enter-use decision and a few options,
// byte 1 the typing width; the rest is the work, then the etalon, split at
// the first 0x00 byte or, without one, in the middle.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/measures/evaluation.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Widths the evaluation has to clamp, next to every width it accepts.
constexpr std::array<int, 6> kOddWidths = {0, -1, 116, 200, 1000, -1000};

int WidthFrom(std::uint8_t byte) {
  const int accepted = billora::kMaxLineLength;
  if (byte < 2 * accepted) return 1 + byte % accepted;
  return kOddWidths[(byte - 2 * accepted) % kOddWidths.size()];
}

billora::StoredEvaluationOptions OptionsFrom(std::uint8_t mode,
                                             std::uint8_t width) {
  billora::StoredEvaluationOptions options;
  options.width = WidthFrom(width);
  switch (mode & 3) {
    case 0:
      break;  // detected, questions answered Yes
    case 1:
      options.ask = [](std::string_view) { return false; };
      break;
    case 2:
      options.enter_use = true;
      break;
    case 3:
      options.enter_use = false;
      break;
  }
  options.short_task_repeats = 1 + (mode >> 2) % 5;
  options.etalon_plain_text = (mode & 0x20) == 0;
  options.correction_device = (mode & 0x40) == 0;
  options.minutes = (mode & 0x80) ? 0 : 10;
  return options;
}

void CheckCapacities(const billora::Evaluation& ev) {
  using billora::kMaxLines;
  const billora::EvaluationTables& t = ev.tables;
  Check(t.rows.size() == kMaxLines + 1 && t.marks.size() == kMaxLines + 1);
  Check(t.work_lines.size() == kMaxLines + 1 &&
        t.etalon_lines.size() == kMaxLines + 1);
  Check(t.row_count >= 0 && t.row_count <= kMaxLines);
  Check(t.work_line_count >= 0 && t.work_line_count <= kMaxLines);
  Check(t.etalon_line_count >= 0 && t.etalon_line_count <= kMaxLines);
  for (int r = 0; r <= kMaxLines; ++r) {
    Check(t.rows[r].size() < billora::kMarkColumns);
    Check(t.work_lines[r].size() <= billora::kMaxLineLength);
    Check(t.etalon_lines[r].size() <= billora::kMaxLineLength);
  }
  Check(t.total_errors >= 0);
  Check(ev.score.keystrokes >= 0);
  Check(ev.evaluated.ok() == ev.evaluated.error().empty());
  if (ev.evaluated) {
    Check(ev.first_row >= 1 && ev.first_row <= ev.last_row &&
          ev.last_row <= kMaxLines);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 2) return 0;
  const billora::StoredEvaluationOptions options =
      OptionsFrom(data[0], data[1]);
  const std::string_view texts(reinterpret_cast<const char*>(data + 2),
                               size - 2);
  const std::size_t nul = texts.find('\0');
  const std::size_t split =
      nul != std::string_view::npos ? nul : texts.size() / 2;
  const std::string_view work = texts.substr(0, split);
  const std::string_view etalon =
      texts.substr(nul != std::string_view::npos ? split + 1 : split);
  CheckCapacities(billora::EvaluateStoredWork(work, etalon, options));
  return 0;
}
