#include "engine/measures/grade.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace billora {
namespace {

// Grade value = rate × 10000 = errors × 1000 × 10000 / base.
constexpr long long kGradeScale = 10'000'000;
// Rate in hundredths of a per mille = errors × 1000 × 100 / base.
constexpr long long kHundredthsScale = 100'000;
// A rate above this many per mille means the work and etalon do not belong
// together: errors × 1000 / base > 200  <=>  errors × 5 > base.
constexpr long long kUnusableRate = 200;
constexpr int kShortWork = 200;

struct GradeStep {
  int up_to;  // highest grade value of this grade
  const char* text;
  int grade;
};

// Upper bounds in grade values; anything above the last one is the fail grade.
constexpr std::array<GradeStep, 4> kWithDevice = {{
    {10000, "  Jeles [5]", 5},
    {20000, "  J\xF3 [4]", 4},
    {30000, "  K\xF6zepes [3]", 3},
    {40000, "  El\xE9gs\xE9ges [2]", 2},
}};
constexpr const char* kFailWithDevice = "  El\xE9gtelen [1]";

constexpr std::array<GradeStep, 4> kWithoutDevice = {{
    {20000, "  Jeles (5)", 5},
    {40000, "  J\xF3 (4)", 4},
    {50000, "  K\xF6zepes (3)", 3},
    {60000, "  El\xE9gs\xE9ges (2)", 2},
}};
constexpr const char* kFailWithoutDevice = "  El\xE9gtelen (1)";

}  // namespace

int ErrorRateBase(int keystrokes) {
  const int last_digit = keystrokes % 10;
  return last_digit >= 5 ? keystrokes + (10 - last_digit) : keystrokes;
}

long long RoundHalfEven(double value) {
  if (!std::isfinite(value)) return 0;
  const double floor_value = std::floor(value);
  const double fraction = value - floor_value;
  long long result = static_cast<long long>(floor_value);
  if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) ++result;
  return result;
}

long long RoundHalfEvenQuotient(long long numerator, long long denominator) {
  long long quotient = numerator / denominator;
  long long remainder = numerator % denominator;
  // Floor division, so that the tie test below works for negative values.
  if (remainder < 0) {
    --quotient;
    remainder += denominator;
  }
  const long long twice = 2 * remainder;
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) {
    ++quotient;
  }
  return quotient;
}

int NetKeystrokes(int keystrokes, int errors) {
  return std::max(0, keystrokes - 100 * errors);
}

ErrorRateFigures ComputeErrorRate(int keystrokes, int errors) {
  ErrorRateFigures figures;
  figures.base = ErrorRateBase(keystrokes);
  if (figures.base <= 0) return figures;
  figures.rate = errors * 1000.0 / figures.base;
  figures.grade_value = static_cast<int>(
      RoundHalfEvenQuotient(errors * kGradeScale, figures.base));
  figures.unusable = errors * 1000LL > kUnusableRate * figures.base;
  return figures;
}

std::string FormatErrorRate(int keystrokes, int errors) {
  const int base = ErrorRateBase(keystrokes);
  if (base <= 0) return "    -";
  // A displayed figure rounds its last digit half up, like any printed table.
  const long long hundredths =
      (2 * errors * kHundredthsScale + base) / (2LL * base);
  char field[32];
  std::snprintf(field, sizeof field, "%2lld,%02lld", hundredths / 100,
                hundredths % 100);
  return field;
}

std::string GradeText(int grade_value, bool correction_device) {
  const auto& steps = correction_device ? kWithDevice : kWithoutDevice;
  for (const GradeStep& step : steps) {
    if (grade_value <= step.up_to) return step.text;
  }
  return correction_device ? kFailWithDevice : kFailWithoutDevice;
}

int GradeNumber(int grade_value, bool correction_device) {
  const auto& steps = correction_device ? kWithDevice : kWithoutDevice;
  for (const GradeStep& step : steps) {
    if (grade_value <= step.up_to) return step.grade;
  }
  return 1;
}

bool IsGraded(int keystrokes, const ErrorRateFigures& figures,
              bool correction_device) {
  if (!figures.rate) return false;
  const int short_work_limit = correction_device ? 30000 : 40000;
  return !(keystrokes < kShortWork && figures.grade_value > short_work_limit);
}

}  // namespace billora
