/*
 * Shift adds direction times min(position, 8) to each byte modulo 256, so the two functions undo
 * each other; a byte 100 at the tenth position is stored as 108.
 */
#include "billora_pack/address_scrambling.h"

#include <algorithm>

namespace billora {
namespace {

std::string Shift(std::string_view text, int direction) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int step = static_cast<int>(std::min<std::size_t>(i + 1, 8));
    out[i] = static_cast<char>(
        (static_cast<unsigned char>(out[i]) + direction * step + 256) % 256);
  }
  return out;
}

}  // namespace

std::string ScrambleAddress(std::string_view plain) { return Shift(plain, 1); }

std::string DescrambleAddress(std::string_view stored) {
  return Shift(stored, -1);
}

}  // namespace billora
