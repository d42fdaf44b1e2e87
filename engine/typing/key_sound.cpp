#include "engine/typing/key_sound.h"

#include <cmath>
#include <cstdint>

namespace billora {
namespace {

void PutU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutU16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// A damped tone with a noisy attack: heard as a typewriter-like tick, short
// enough (38 ms) not to blur fast typing.
std::string ClickSamples() {
  constexpr double kPi = 3.14159265358979323846;
  constexpr double kTone = 1900.0;   // Hz
  constexpr double kDecay = 180.0;   // 1/s
  constexpr double kAttack = 0.002;  // s of noise at the start
  std::string samples;
  std::uint32_t noise = 0x2545F491;
  for (int i = 0; i < kKeySoundSamples; ++i) {
    const double t = static_cast<double>(i) / kKeySoundRate;
    double value = std::sin(2 * kPi * kTone * t) * std::exp(-kDecay * t);
    if (t < kAttack) {
      noise = noise * 1664525u + 1013904223u;
      value += ((noise >> 16) / 32768.0 - 1.0) * (1.0 - t / kAttack) * 0.6;
    }
    const long level = std::lround(128 + 100 * value);
    samples += static_cast<char>(level < 0 ? 0 : level > 255 ? 255 : level);
  }
  return samples;
}

}  // namespace

std::string BuiltInKeySoundWave() {
  const std::string data = ClickSamples();
  const bool padded = data.size() % 2 != 0;
  std::string wave = "RIFF";
  PutU32(wave, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size() +
                                          (padded ? 1 : 0)));
  wave += "WAVEfmt ";
  PutU32(wave, 16);
  PutU16(wave, 1);  // PCM
  PutU16(wave, 1);  // mono
  PutU32(wave, kKeySoundRate);
  PutU32(wave, kKeySoundRate);  // bytes per second
  PutU16(wave, 1);              // bytes per sample frame
  PutU16(wave, 8);              // bits per sample
  wave += "data";
  PutU32(wave, static_cast<std::uint32_t>(data.size()));
  wave += data;
  if (padded) wave += '\x80';
  return wave;
}

}  // namespace billora
