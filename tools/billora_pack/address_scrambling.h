#pragma once
// The stored form of the compiled-in server addresses: character k (from 1)
// is the plain character's code plus min(k, 8), modulo 256.

#include <string>
#include <string_view>

namespace billora {

std::string ScrambleAddress(std::string_view plain);
std::string DescrambleAddress(std::string_view stored);

}  // namespace billora
