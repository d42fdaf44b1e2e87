#pragma once
// The figures a board shows for a result upload, and whether they stand.
// A full upload's work is evaluated here against the copy text it was
// typed from, by the desktop's own evaluation, and its figures are the
// server's; a short upload carries no work, so its figures are shown as
// stated and marked preliminary until the full upload replaces them.
// Figures no typist can reach are refused.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/expected.h"
#include "server/lib/content/content_bundle.h"
#include "server/lib/uploads/submission.h"
#include "server/lib/uploads/upload_analysis.h"

namespace billora {

// The most keystrokes anyone types in one minute: 20 a second, held for a
// minute. Competition records over ten minutes stand well below it, so a
// speed or a per-minute record above it was not typed.
inline constexpr long long kMaxKeystrokesPerMinute = 1200;

enum class FiguresCheck {
  kPreliminary,  // a short upload's stated figures
  kChecked,      // evaluated here; the stated figures agree
  kDiffers,      // evaluated here; the stated figures differ
  kNotChecked,   // a full upload whose copy text the server cannot tell
};

// As the store keeps it: "preliminary", "checked", "differs", "unchecked".
std::string_view FiguresCheckName(FiguresCheck check);

struct BoardFigures {
  std::optional<ResultFigures> figures;  // what the boards show
  std::optional<int> grade;              // 5..1; none without a grade
  FiguresCheck check = FiguresCheck::kNotChecked;
  // The stated figures where they differ: "NET (TOTAL/ERRORS), SPEED".
  std::string stated;
};

// A kInvalid failure is a refusal; its message (Hungarian, UTF-8) is the
// reason the answer page gives.
Expected<BoardFigures> CheckUploadFigures(const Submission& submission,
                                          const UploadFacts& facts,
                                          const ContentBundle& content);

}  // namespace billora
