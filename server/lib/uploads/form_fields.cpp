/*
 * Turns a urlencoded form body into field names mapped to raw value bytes, and such bytes into
 * UTF-8. ParseUrlEncoded cuts the body at each '&' and each piece at its first '=', unescaping
 * both halves; one bad escape fails the whole body.
 */
#include "server/lib/uploads/form_fields.h"

#include <optional>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Two characters must follow the '%': "a%4" fails instead of reading past the end.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexDigit(text[i + 1]);
      const int low = HexDigit(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

Expected<FormFields> ParseUrlEncoded(std::string_view body) {
  FormFields fields;
  std::size_t start = 0;
  // The <= lets the piece after the last '&' be read; empty pieces, as in "a=1&&b=2", are skipped,
  // and an empty body gives an empty map.
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(start, end - start);
    if (!pair.empty()) {
      const std::size_t equals = pair.find('=');
      const auto name = Unescape(pair.substr(0, equals));
      // A piece without '=' gets an empty value.
      const auto value =
          Unescape(equals == std::string_view::npos ? std::string_view()
                                                    : pair.substr(equals + 1));
      if (!name || !value) {
        return Expected<FormFields>::Failure("malformed %-escape in the form");
      }
      fields.emplace(*name, *value);
    }
    start = end + 1;
  }
  return fields;
}

std::string DecodeFieldText(std::string_view bytes) {
  return IsValidUtf8(bytes) ? std::string(bytes) : Cp1250ToUtf8(bytes);
}

}  // namespace billora
