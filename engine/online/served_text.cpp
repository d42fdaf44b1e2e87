/*
 * Writes and reads the package's served-text line as fixed labels in a set order: letter and
 * two-digit number, width, time with its unit, then yes or no for the correction keys. Parsing
 * consumes the line piece by piece with Take and TakeNumber and rejects any mismatch, leftover
 * text or out-of-range value. A line is therefore read back only when it has exactly the written
 * form.
 */
#include "engine/online/served_text.h"

#include <charconv>
#include <cstdio>

namespace billora {
namespace {

constexpr std::string_view kPrefix = "Etalon: ";
constexpr std::string_view kWidthField = "; szelesseg: ";
constexpr std::string_view kTimeField = "; ido: ";
constexpr std::string_view kTimeUnit = " ms";
constexpr std::string_view kDeviceField = "; javitas: ";
constexpr std::string_view kYes = "igen";
constexpr std::string_view kNo = "nem";
// Widths above this are rejected when reading.
constexpr int kMaxWidth = 115;

bool Take(std::string_view& text, std::string_view part) {
  if (!text.starts_with(part)) return false;
  text.remove_prefix(part.size());
  return true;
}

// A decimal of digits only, without a sign or leading spaces.
template <typename Number>
bool TakeNumber(std::string_view& text, Number& value) {
  // from_chars would accept a leading minus for signed types, so this first-character check is
  // what keeps negative times out.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // An overflowing number gives result_out_of_range and fails the parse.
  if (error != std::errc()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

}  // namespace

std::string ServedTextKey(char letter, int number) {
  char key[8];
  // number % 100 keeps two digits: 161 gives f61 and 3 gives f03. The 8-byte buffer holds the
  // letter, two digits and the terminator.
  std::snprintf(key, sizeof key, "%c%02d", letter, number % 100);
  return key;
}

std::string ServedTextLine(const ServedText& text) {
  return std::string(kPrefix) + ServedTextKey(text.letter, text.number) +
         std::string(kWidthField) + std::to_string(text.width) +
         std::string(kTimeField) + std::to_string(text.writing_ms) +
         std::string(kTimeUnit) + std::string(kDeviceField) +
         std::string(text.correction_device ? kYes : kNo);
}

bool IsServedTextLine(std::string_view line) {
  return line.starts_with(kPrefix);
}

std::optional<ServedText> ParseServedTextLine(std::string_view line) {
  ServedText text;
  // At least three characters must remain for the letter and two digits before they are indexed.
  if (!Take(line, kPrefix) || line.size() < 3) return std::nullopt;
  text.letter = line.front();
  if (text.letter != 'f' && text.letter != 'a' && text.letter != 'n') {
    return std::nullopt;
  }
  line.remove_prefix(1);
  const std::string_view digits = line.substr(0, 2);
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  // Example: "61" gives 6*10+1 = 61; "00" gives 0, which the range check below rejects.
  text.number = (digits[0] - '0') * 10 + (digits[1] - '0');
  line.remove_prefix(2);
  if (text.number < 1 || !Take(line, kWidthField) ||
      !TakeNumber(line, text.width) || text.width < 1 ||
      text.width > kMaxWidth || !Take(line, kTimeField) ||
      !TakeNumber(line, text.writing_ms) || !Take(line, kTimeUnit) ||
      !Take(line, kDeviceField)) {
    return std::nullopt;
  }
  // The rest must be exactly the yes or no word, so trailing text such as a CR fails the whole
  // line.
  if (line == kYes) {
    text.correction_device = true;
  } else if (line == kNo) {
    text.correction_device = false;
  } else {
    return std::nullopt;
  }
  return text;
}

}  // namespace billora
