#include "engine/records/typing_width.h"

#include <algorithm>

namespace billora {
namespace {

// Courier New advances 0.6 em: 6.6 points at 11 points, in tenths.
constexpr int kAdvanceTenthPoints = 66;

int FloorDiv(int a, int b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

}  // namespace

int TypingWidthFor(const PageMargins& margins) {
  // What the margins give back to the line, in points (negative when they
  // take from it).
  // Beyond a page either way the width is at its limit already.
  const int widened = std::clamp(-RightIndentFor(0, margins), -10000, 10000);
  const int width = kTypingWidth + FloorDiv(widened * 10, kAdvanceTenthPoints);
  return std::clamp(width, kMinTypingWidth, kMaxTypingWidth);
}

PageMargins MarginsForEtalon(const EtalonAnalysis& etalon,
                             const PageMargins& current) {
  return MarginsForLongestLine(etalon.longest_line, current).value_or(current);
}

int EtalonTypingWidth(const EtalonAnalysis& etalon,
                      const PageMargins& current) {
  return TypingWidthFor(MarginsForEtalon(etalon, current));
}

int StoredWorkTypingWidth(const EtalonAnalysis* etalon,
                          const PageMargins& current) {
  return etalon != nullptr ? EtalonTypingWidth(*etalon, current)
                           : TypingWidthFor(current);
}

int EtalonTypingWidth(std::string_view etalon_text,
                      const EtalonSettings& settings,
                      const PageMargins& current) {
  return EtalonTypingWidth(AnalyseEtalon(etalon_text, settings), current);
}

}  // namespace billora
