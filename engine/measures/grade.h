#pragma once
// The figures of a Hungarian typing examination that follow from a keystroke
// total and an error count: error rate base, error rate per thousand, grade
// value, net keystrokes and the grade on either scale. Exact decimal borders
// (1.0000 ‰ is still the better grade) decide grades, so the rate is worked
// out in integers and never taken from a binary fraction.

#include <optional>
#include <string>

namespace billora {

// Base of the error rate: the total rounded up to a full ten from a last
// digit of 5 on, kept as it is for 0-4.
int ErrorRateBase(int keystrokes);

// Round half to even, as the scoring's rounding of rates and speeds.
// NaN and infinities give 0.
long long RoundHalfEven(double value);

// numerator / denominator rounded half to even; denominator > 0.
long long RoundHalfEvenQuotient(long long numerator, long long denominator);

int NetKeystrokes(int keystrokes, int errors);

// The error figures of one work. A work without keystrokes (base 0) has no
// rate: it is neither graded nor refused as unusable, so that an empty
// practice run does not end in a division by zero or a "Javíthatatlan!".
struct ErrorRateFigures {
  int base = 0;
  std::optional<double> rate;  // per thousand
  int grade_value = 0;    // rate × 10000 rounded half to even; 0 without rate
  bool unusable = false;  // rate above 200 ‰
};
ErrorRateFigures ComputeErrorRate(int keystrokes, int errors);

// The rate as the summary shows it: two decimals with a decimal comma,
// right-aligned in 5 characters (" 2,42"). Without a rate the field holds a
// lone "-" ("    -"), the mark the grade row uses for "no grade" too.
std::string FormatErrorRate(int keystrokes, int errors);

// "  Jeles [5]" … "  Elégtelen [1]" with the device, "  Jeles (5)" … without.
std::string GradeText(int grade_value, bool correction_device);

// The grade GradeText names, 5 (Jeles) to 1 (Elégtelen).
int GradeNumber(int grade_value, bool correction_device);

// A short work (below 200 keystrokes) with a high rate gets no grade; a work
// without a rate gets none either.
bool IsGraded(int keystrokes, const ErrorRateFigures& figures,
              bool correction_device);

}  // namespace billora
