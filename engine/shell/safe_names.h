#pragma once
// Names that come from people (class, student name, monogram) or from the
// system's settings (the date format) end up as parts of folder and file
// names. This keeps each such part inside the folder it is meant for.

#include <string>
#include <string_view>

namespace billora {

// One path component made from `name`: "/", "\", NUL and the other control
// characters (0..31, 127) become "_", and a name that is exactly "." or ".."
// becomes "_" or "__". Everything else stays, accented letters, the colon
// and leading dots included, so names the program derives are unchanged.
std::string SafeNameComponent(std::string_view name);

}  // namespace billora
