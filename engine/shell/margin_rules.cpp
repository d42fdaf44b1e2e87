/*
 * Converts page margins between centimetres, the box text with one decimal and a decimal comma,
 * and the up-down counter in tenths. Edited box texts are read back, and a box that does not parse
 * keeps its old margin.
 */
#include "engine/shell/margin_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace billora {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string MarginBoxText(double cm) {
  // The value is rounded to tenths before it is split. For example, 2.54 gives 25, shown as "
  // 2,5"; -1.25 gives -13 (halves round away from zero), shown as " -1,3".
  const long tenths = std::lround(cm * 10);
  const long whole = std::labs(tenths) / 10;
  return std::string(tenths < 0 ? " -" : " ") + std::to_string(whole) + "," +
         std::to_string(std::labs(tenths) % 10);
}

int MarginCounter(double cm) {
  // A NaN or infinite margin gets the minimum, because clamp would pass a NaN on to the int cast.
  if (!std::isfinite(cm)) return kMarginCounterMin;
  const double tenths = std::round(cm * 10);
  // For example, 25 cm rounds to 250 and is clamped to 200.
  return static_cast<int>(
      std::clamp(tenths, double{kMarginCounterMin}, double{kMarginCounterMax}));
}

std::string CounterBoxText(int counter) {
  return MarginBoxText(counter / 10.0);
}

std::optional<double> ParseMarginText(std::string_view text) {
  text = Trimmed(text);
  // Digits with at most one decimal separator, and at least one digit; no
  // sign, exponent or other characters.
  std::string number;
  bool digit_seen = false;
  bool separator_seen = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit_seen = true;
      number += c;
    } else if ((c == '.' || c == ',') && !separator_seen) {
      separator_seen = true;
      number += '.';
    } else {
      return std::nullopt;
    }
  }
  if (!digit_seen) return std::nullopt;
  // from_chars, not strtod: the desktop runs in the user's locale, whose
  // decimal separator may be the comma.
  double cm = 0;
  const char* end = number.data() + number.size();
  const auto [stop, error] = std::from_chars(number.data(), end, cm);
  // The whole number must be consumed, or the text counts as no number.
  if (error != std::errc() || stop != end) return std::nullopt;
  return cm;
}

MarginTexts MarginBoxTexts(const PageMargins& margins) {
  return {MarginBoxText(margins.top_cm), MarginBoxText(margins.left_cm),
          MarginBoxText(margins.right_cm), MarginBoxText(margins.bottom_cm)};
}

PageMargins MarginsFromTexts(const PageMargins& old, const MarginTexts& texts) {
  PageMargins margins = old;
  // A box that does not parse, such as an emptied one, leaves its margin from `old`.
  const auto read = [](const std::string& text, double& margin) {
    if (const std::optional<double> cm = ParseMarginText(text)) margin = *cm;
  };
  read(texts.top, margins.top_cm);
  read(texts.left, margins.left_cm);
  read(texts.right, margins.right_cm);
  read(texts.bottom, margins.bottom_cm);
  return margins;
}

}  // namespace billora
