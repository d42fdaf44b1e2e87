/*
 * Replaces each control byte, 127 and both slashes with an underscore, and a bare dot or double
 * dot with as many underscores.
 */
#include "engine/shell/safe_names.h"

namespace billora {

namespace {

bool IsUnsafeByte(unsigned char c) {
  return c < 32 || c == 127 || c == '/' || c == '\\';
}

}  // namespace

std::string SafeNameComponent(std::string_view name) {
  if (name == "." || name == "..") return std::string(name.size(), '_');
  std::string out(name);
  for (char& c : out) {
    if (IsUnsafeByte(static_cast<unsigned char>(c))) c = '_';
  }
  return out;
}

}  // namespace billora
