#pragma once
// The tokens of an RTF file, read in one pass without recursion so that any
// input, however broken or deep, costs time in proportion to its length.

#include <cstddef>
#include <string_view>

namespace billora {

enum class RtfTokenKind {
  kEnd,
  kGroupOpen,
  kGroupClose,
  kControlWord,    // name, optional parameter
  kControlSymbol,  // a backslash and one other character: \~ \- \* ...
  kHexByte,        // \'xx
  kText,           // bytes between control words, without CR and LF
};

struct RtfToken {
  RtfTokenKind kind = RtfTokenKind::kEnd;
  // kControlWord: the name, empty when it is longer than any RTF word (such a
  // word is still stepped over whole); kText: the bytes.
  std::string_view text;
  bool has_param = false;
  int param = 0;  // clamped to the int range
  char symbol = 0;
  unsigned char byte = 0;
};

// Longest control word name RTF allows.
inline constexpr std::size_t kMaxControlWordLength = 32;

class RtfLexer {
 public:
  // `input` must outlive the lexer.
  explicit RtfLexer(std::string_view input) : input_(input) {}

  // \binN skips its N bytes of data itself and gives back the \bin word.
  RtfToken Next();

 private:
  RtfToken ReadControl();
  bool AtEnd() const { return pos_ >= input_.size(); }

  std::string_view input_;
  std::size_t pos_ = 0;
};

}  // namespace billora
