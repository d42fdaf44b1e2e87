#pragma once
// Byte strings on the command line: a scrambled address holds bytes that a
// terminal cannot show, so they travel as C string escapes.

#include <optional>
#include <string>
#include <string_view>

namespace billora {

// Printable ASCII stays, except \ and "; everything else becomes \xNN.
std::string EscapeBytes(std::string_view bytes);

// The inverse: \xNN, \\ and \" are read; any other backslash is an error.
std::optional<std::string> UnescapeBytes(std::string_view text);

}  // namespace billora
