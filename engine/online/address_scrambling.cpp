/*
 * Applies and removes AddressShift's per-position byte shift: scrambling adds it, descrambling
 * subtracts it, both modulo 256 through unsigned char, so descrambling a scrambled string returns
 * it unchanged.
 */
#include "engine/online/address_scrambling.h"

namespace billora {

std::string DescrambleAddress(std::string_view stored) {
  std::string plain(stored);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    plain[i] = static_cast<char>(static_cast<unsigned char>(plain[i]) -
                                 AddressShift(i));
  }
  return plain;
}

std::string ScrambleAddress(std::string_view plain) {
  std::string stored(plain);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    stored[i] = static_cast<char>(static_cast<unsigned char>(stored[i]) +
                                  AddressShift(i));
  }
  return stored;
}

}  // namespace billora
