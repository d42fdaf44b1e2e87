#pragma once
// The servers' addresses are kept in the program only in scrambled form and
// turned back into plain text just before use: character k (from 1) of the
// stored form is the plain character plus min(k, 8), modulo 256.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace billora {

constexpr unsigned char AddressShift(std::size_t index) {
  return static_cast<unsigned char>(index < 8 ? index + 1 : 8);
}

std::string DescrambleAddress(std::string_view stored);
std::string ScrambleAddress(std::string_view plain);

// The stored form of a literal, made while compiling, so that the plain
// address never appears in the program file.
template <std::size_t N>
struct ScrambledLiteral {
  std::array<char, N - 1> bytes{};
  consteval explicit ScrambledLiteral(const char (&plain)[N]) {
    for (std::size_t i = 0; i + 1 < N; ++i) {
      bytes[i] = static_cast<char>(static_cast<unsigned char>(plain[i]) +
                                   AddressShift(i));
    }
  }
  std::string_view view() const { return {bytes.data(), bytes.size()}; }
};

}  // namespace billora
