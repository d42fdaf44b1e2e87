/*
 * Hides a text by shifting each byte and reversing the order, and undoes it; the computer-and-user
 * text is built and its code appended to the report's last row.
 */
#include "engine/records/work_code.h"

#include <algorithm>

#include "engine/records/work_names.h"

namespace billora {

namespace {

constexpr unsigned char kFirstShift = 1;
constexpr unsigned char kOtherShift = 2;

// The index is the position in the unreversed text in both directions, so encoding and decoding
// shift the same bytes alike.
unsigned char ShiftOf(std::size_t index) {
  return index == 0 ? kFirstShift : kOtherShift;
}

char Raise(char c, unsigned char by) {
  // The arithmetic wraps within a byte: 0xFF raised by 2 gives 0x01.
  return static_cast<char>(static_cast<unsigned char>(c) + by);
}

char Lower(char c, unsigned char by) {
  return static_cast<char>(static_cast<unsigned char>(c) - by);
}

bool IsEmptyCode(std::string_view text) {
  return text.empty() || text == kEmptyWorkCode;
}

}  // namespace

std::string EncodeWorkCode(std::string_view text) {
  // The cut comes before the empty check, so only the first 60 characters are shifted.
  text = text.substr(0, kWorkCodeMaxLength);
  if (IsEmptyCode(text)) return std::string(kEmptyWorkCode);
  std::string code(text);
  for (std::size_t i = 0; i < code.size(); ++i) {
    code[i] = Raise(code[i], ShiftOf(i));
  }
  std::reverse(code.begin(), code.end());
  return code;
}

std::string DecodeWorkCode(std::string_view code) {
  code = code.substr(0, kWorkCodeMaxLength);
  if (IsEmptyCode(code)) return std::string(kEmptyWorkCode);
  // Reversing first restores the original order, so index 0 is again the byte shifted by 1.
  std::string text(code.rbegin(), code.rend());
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = Lower(text[i], ShiftOf(i));
  }
  return text;
}

std::string WorkCodeText(std::string_view computer_name,
                         std::string_view user_name) {
  std::string text = "Sz:";
  text += computer_name;
  text += "F:";
  text += ShortUserName(user_name);
  return text;
}

std::string AppendWorkCode(std::string_view last_row,
                           std::string_view computer_name,
                           std::string_view user_name) {
  std::string row(last_row);
  row += kWorkCodeLabel;
  row += EncodeWorkCode(WorkCodeText(computer_name, user_name));
  row += ' ';
  // The code is reversed, so a cut here drops the shifted start of the hidden text.
  if (row.size() > kReportLineLength) row.resize(kReportLineLength);
  return row;
}

}  // namespace billora
