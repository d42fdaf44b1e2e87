#pragma once
// CSV fields as RFC 4180 writes them, for the files spreadsheets open.

#include <string>
#include <string_view>

namespace billora {

// The field as it is, or in double quotes (doubling the quotes inside) when
// it holds a comma, a semicolon, a double quote or a line break.
std::string CsvField(std::string_view text);

}  // namespace billora
