/*
 * Decides, with no window involved, how a chosen etalon file is loaded, whether a scanned
 * plain-text etalon is a task series, whether its longest line calls for new left and right
 * margins and which right indent follows from them. It also builds the CP1250 texts of the related
 * questions and messages. Paths are split at the last slash or backslash, and the extension is
 * taken from the last dot of the file name, dot included. Margin tests work in whole millimetres.
 */
#include "engine/records/etalon_choice.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

// With the next three: a line of 66 or more under margins of 45 mm or more narrows them, and a
// line of 65 or less under 44 mm or less restores the defaults.
constexpr int kWideLineAbove = 65;
constexpr int kNarrowLineBelow = 66;
constexpr long kWideMarginsAboveMm = 44;
constexpr long kNarrowMarginsBelowMm = 45;
constexpr PageMargins kNarrowMargins{1.5, 1.0};
constexpr PageMargins kDefaultMargins{2.5, 2.0};
// Margins summing to 4.5 cm leave the base right indent as it is; each centimetre less takes 33
// off it.
constexpr double kFullMarginsCm = 4.5;
constexpr double kIndentPerCm = 33;

std::string_view FileName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view Extension(std::string_view path) {
  const std::string_view name = FileName(path);
  const std::size_t dot = name.rfind('.');
  // A name with no dot has an empty extension; "a.b.txt" gives ".txt".
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

// Rounding keeps 2.4, stored as 2.3999…, at 24 mm.
long Millimetres(double cm) { return std::lround(cm * 10); }

// Built from whole numbers: the C library's "%f" would take the decimal
// comma of the user's locale, which the desktop program switches to.
std::string OneDecimal(double cm) {
  // The sign is written apart, so -0.5 (tenths -5, whole 0) keeps its "-"; 1.46 rounds to 15
  // tenths, giving "1.5".
  const long tenths = std::lround(cm * 10);
  const long whole = std::labs(tenths) / 10;
  return std::string(tenths < 0 ? "-" : "") + std::to_string(whole) + "." +
         std::to_string(std::labs(tenths) % 10);
}

}  // namespace

EtalonLoader ChooseEtalonLoader(std::string_view path, bool is_rtf) {
  const std::string_view extension = Extension(path);
  if (is_rtf || extension == ".TXT" || extension == ".txt") {
    return EtalonLoader::kDirect;
  }
  return EtalonLoader::kWordProcessor;
}

bool IsPlainTextEtalon(std::string_view path) {
  const std::string_view extension = Extension(path);
  if (extension.size() != 4) return false;
  std::string upper(extension);
  for (char& c : upper) {
    // ASCII-only upper-casing, independent of the locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper == ".TXT";
}

std::string SeriesProgressFileName(std::string_view etalon_path) {
  // Only the file name is used, so the result carries no directory.
  return WithExtension(FileName(etalon_path), kSeriesProgressExtension);
}

bool IsTaskSeries(const EtalonScan& scan, bool progress_file_exists,
                  const std::function<bool(std::string_view)>& ask) {
  if (scan.series_word_in_line1 && progress_file_exists) return true;
  // An empty `ask` counts as a No answer.
  const auto asked = [&ask] { return ask && ask(kTaskSeriesQuestion); };
  if (scan.series_word_in_line1 && asked()) return true;
  return scan.series_word_in_line2 && asked();
}

std::optional<PageMargins> MarginsForLongestLine(int longest_line,
                                                 const PageMargins& current) {
  const long sum = Millimetres(current.left_cm) + Millimetres(current.right_cm);
  const auto sides = [&current](const PageMargins& wanted) {
    PageMargins margins = current;
    margins.left_cm = wanted.left_cm;
    margins.right_cm = wanted.right_cm;
    return margins;
  };
  if (longest_line > kWideLineAbove && sum > kWideMarginsAboveMm) {
    return sides(kNarrowMargins);
  }
  if (longest_line < kNarrowLineBelow && sum < kNarrowMarginsBelowMm) {
    return sides(kDefaultMargins);
  }
  return std::nullopt;
}

int RightIndentFor(int base_right_indent, const PageMargins& margins) {
  // Example: base 500 with 1.5 + 1.0 cm gives 500 − 2 × 33 = 434.
  return static_cast<int>(std::lround(
      base_right_indent -
      (kFullMarginsCm - (margins.left_cm + margins.right_cm)) * kIndentPerCm));
}

std::string NewMarginsMessage(const PageMargins& margins) {
  return "\r\n\xDAj marg\xF3 be\xE1ll\xEDt\xE1sok:\r\n\r\n     bal marg\xF3   "
         ": " +
         OneDecimal(margins.left_cm) +
         " cm\r\n     jobb marg\xF3: " + OneDecimal(margins.right_cm) +
         " cm\r\n";
}

std::string StopwatchQuestion(int minutes) {
  return "A stopper be\xE1ll\xEDt\xE1sa: " + std::to_string(minutes) +
         " perc.\r\n\r\nMegfelel?";
}

std::string WorkToEvaluateQuestion(std::string_view work_file_name) {
  return "\r\nA jav\xEDtand\xF3 dolgozat: " + std::string(work_file_name);
}

}  // namespace billora
