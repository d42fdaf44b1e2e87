#pragma once
// The built-in key sound, synthesised: a short click as a RIFF WAVE file in
// memory (PCM, one channel, 21739 samples per second, 8 bits, 825 samples).

#include <string>

namespace billora {

inline constexpr int kKeySoundRate = 21739;
inline constexpr int kKeySoundSamples = 825;

// The whole file: the RIFF header, the "fmt " chunk and the "data" chunk
// (with the pad byte RIFF asks for after an odd-sized chunk).
std::string BuiltInKeySoundWave();

}  // namespace billora
