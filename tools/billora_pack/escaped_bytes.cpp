/*
 * Converts between raw bytes and an escaped text that UnescapeBytes reads back byte for byte; a
 * byte 200 is escaped as \xc8.
 */
#include "tools/billora_pack/escaped_bytes.h"

#include <cstdio>

namespace billora {
namespace {

// -1 marks a character that is not a hex digit, which makes UnescapeBytes reject the whole text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string EscapeBytes(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (byte >= 32 && byte < 127) {
      out += c;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
    }
  }
  return out;
}

// Bytes that are not backslashes are copied as they are, so unescaped input of any kind is also
// accepted.
std::optional<std::string> UnescapeBytes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash as the last character has nothing to escape and is an error.
    if (i + 1 >= text.size()) return std::nullopt;
    const char kind = text[++i];
    if (kind == '\\' || kind == '"') {
      out += kind;
    } else if (kind == 'x' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace billora
