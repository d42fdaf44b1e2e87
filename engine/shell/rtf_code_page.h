#pragma once
// Characters of an RTF file brought into CP1250: \uN code points and the
// bytes of whatever code page the file or its fonts declare.

#include <array>
#include <map>

namespace billora {

inline constexpr int kCodePage1250 = 1250;
// Code page of a font whose bytes are glyph numbers (\fcharset2): kept as is.
inline constexpr int kSymbolCodePage = 42;

// The CP1250 byte of a Unicode character; '?' when CP1250 has none.
char CodePointToCp1250(char32_t code_point);

// The code page a font's \fcharsetN stands for; 0 when it leaves the choice to
// the document (\fcharset1 and unknown sets).
int CharsetCodePage(int charset);

// Byte tables per code page, made on first use. A byte without a CP1250 form
// becomes '?', as do the bytes of Far East text; numbers that name no known
// code page are read as CP1250.
class CodePageBytes {
 public:
  char ToCp1250(int code_page, unsigned char byte);

 private:
  using Table = std::array<char, 256>;
  const Table& TableFor(int code_page);

  std::map<int, Table> tables_;
};

}  // namespace billora
