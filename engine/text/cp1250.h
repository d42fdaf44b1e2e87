#pragma once
// Conversion between the program's CP1250 byte strings and UTF-8, the form
// used at every outside boundary (Qt, JSON, terminal).

#include <string>
#include <string_view>

namespace billora {

// CP1250 to UTF-8. Bytes that CP1250 leaves undefined (129, 131, 136, 144,
// 152) become U+FFFD, so the result is always valid UTF-8.
std::string Cp1250ToUtf8(std::string_view cp1250);

// UTF-8 to CP1250. Characters CP1250 cannot hold, and invalid UTF-8
// sequences, become '?'.
std::string Utf8ToCp1250(std::string_view utf8);

bool IsValidUtf8(std::string_view bytes);

// A message for a UTF-8 terminal that may hold the engine's CP1250 texts and
// UTF-8 paths: valid UTF-8 as it is, anything else taken as CP1250.
std::string AsUtf8(std::string_view text);

// Text read from a file: valid UTF-8 (a leading BOM dropped) is converted,
// anything else is taken as CP1250 already.
std::string DecodeTextFile(std::string_view bytes);

// The CP1250 letter in lower case; other bytes as they are.
unsigned char FoldCp1250Case(unsigned char c);

}  // namespace billora
