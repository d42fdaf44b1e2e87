#include "engine/text/csv.h"

namespace billora {

std::string CsvField(std::string_view text) {
  // A semicolon is quoted too: spreadsheets set to a Hungarian locale split
  // CSV at semicolons, and an unquoted one would start a new cell there.
  if (text.find_first_of(",;\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace billora
