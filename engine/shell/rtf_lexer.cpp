/*
 * Splits RTF bytes into tokens one at a time, keeping only a position into the caller's buffer.
 * Next returns group braces and runs of text up to the next brace, backslash or line break. It
 * hands each backslash to ReadControl, which reads control symbols, \'xx bytes, and control words
 * with their numeric parameter. Text and word tokens are views into the input.
 */
#include "engine/shell/rtf_lexer.h"

#include <algorithm>
#include <climits>

namespace billora {
namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

RtfToken Token(RtfTokenKind kind) {
  RtfToken token;
  token.kind = kind;
  return token;
}

}  // namespace

RtfToken RtfLexer::Next() {
  while (!AtEnd()) {
    const char c = input_[pos_];
    if (c == '{') {
      ++pos_;
      return Token(RtfTokenKind::kGroupOpen);
    }
    if (c == '}') {
      ++pos_;
      return Token(RtfTokenKind::kGroupClose);
    }
    if (c == '\\') return ReadControl();
    // CR and LF in RTF source carry no meaning and are skipped.
    if (c == '\r' || c == '\n') {
      ++pos_;
      continue;
    }
    const size_t start = pos_;
    while (!AtEnd() && input_[pos_] != '{' && input_[pos_] != '}' &&
           input_[pos_] != '\\' && input_[pos_] != '\r' &&
           input_[pos_] != '\n') {
      ++pos_;
    }
    RtfToken token = Token(RtfTokenKind::kText);
    token.text = input_.substr(start, pos_ - start);
    return token;
  }
  // Past the end a default token, kEnd, is returned.
  return {};
}

RtfToken RtfLexer::ReadControl() {
  ++pos_;  // the backslash
  // A lone backslash at the very end ends the input.
  if (AtEnd()) return {};
  const char c = input_[pos_];
  if (!IsLetter(c)) {
    ++pos_;
    if (c == '\'') {
      int value = 0;
      // At most two hex digits are read, and fewer are accepted: \'4 gives 4, and \' followed by a
      // non-hex character gives 0.
      for (int digits = 0; digits < 2 && !AtEnd(); ++digits) {
        const int hex = HexValue(input_[pos_]);
        if (hex < 0) break;
        value = value * 16 + hex;
        ++pos_;
      }
      RtfToken token = Token(RtfTokenKind::kHexByte);
      token.byte = static_cast<unsigned char>(value);
      return token;
    }
    RtfToken token = Token(RtfTokenKind::kControlSymbol);
    token.symbol = c;
    return token;
  }
  RtfToken token = Token(RtfTokenKind::kControlWord);
  const size_t start = pos_;
  while (!AtEnd() && IsLetter(input_[pos_])) ++pos_;
  // An over-long name is consumed but left empty, so it matches no known word.
  if (pos_ - start <= kMaxControlWordLength)
    token.text = input_.substr(start, pos_ - start);
  // A minus counts only when a digit follows it; otherwise the '-' is left for the next token.
  const bool negative = !AtEnd() && input_[pos_] == '-' &&
                        pos_ + 1 < input_.size() && IsDigit(input_[pos_ + 1]);
  if (negative) ++pos_;
  if (!AtEnd() && IsDigit(input_[pos_])) {
    long long value = 0;
    while (!AtEnd() && IsDigit(input_[pos_])) {
      // Capping at 2^32 keeps the running value from overflowing however many digits follow. The
      // clamp below then brings it into int range, e.g. 99999999999 gives INT_MAX.
      value = std::min<long long>(value * 10 + (input_[pos_] - '0'), 1LL << 32);
      ++pos_;
    }
    if (negative) value = -value;
    token.has_param = true;
    token.param =
        static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
  }
  // One space after a control word only delimits it and is consumed.
  if (!AtEnd() && input_[pos_] == ' ') ++pos_;
  if (token.text == "bin" && token.has_param && token.param > 0) {
    // The skip is capped at what remains, so pos_ never passes input_.size().
    pos_ += std::min<size_t>(static_cast<size_t>(token.param),
                             input_.size() - pos_);
  }
  return token;
}

}  // namespace billora
