#pragma once
// The fields of a submitted form, from either encoding a browser uses.

#include <map>
#include <string>
#include <string_view>

#include "engine/base/expected.h"

namespace billora {

// Field name to raw value bytes; a repeated field keeps its first value.
using FormFields = std::map<std::string, std::string>;

// An application/x-www-form-urlencoded body: "+" is a space, "%XX" a byte.
// A "%" without two hex digits after it is an error.
Expected<FormFields> ParseUrlEncoded(std::string_view body);

// A field value as UTF-8: valid UTF-8 stays, anything else is taken as
// CP1250, the client's own code page.
std::string DecodeFieldText(std::string_view bytes);

}  // namespace billora
