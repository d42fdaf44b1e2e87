/*
 * Checks the built-in key click, a RIFF/WAVE byte string with 8-bit mono PCM samples, both its
 * header fields and its loud start and quiet end. Also checks the conversion between beats per
 * minute and rhythm intervals, what the rhythm box accepts, and how the sound test list is built,
 * which entry it starts on and what choosing an entry yields.
 */
#include "engine/typing/key_sound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/typing/key_sound_choice.h"
#include "engine/typing/rhythm.h"

namespace billora {
namespace {

// Reads a little-endian 32-bit value, shifting in from the highest byte down. Bytes 10 00 00 00
// give 16.
std::uint32_t U32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Reads a little-endian 16-bit value: the low byte, OR the high byte shifted left by 8.
std::uint16_t U16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1])
                                        << 8);
}

TEST(KeySound, WaveHeaderFields) {
  const std::string wave = BuiltInKeySoundWave();
  // 825 data bytes is an odd count, and RIFF chunks are padded to an even length, hence the extra
  // byte.
  ASSERT_EQ(wave.size(), 44u + 825u + 1u);  // header, samples, pad byte
  EXPECT_EQ(wave.substr(0, 4), "RIFF");
  // The RIFF size leaves out the 8 bytes of the "RIFF" tag and the size field itself.
  EXPECT_EQ(U32(wave, 4), wave.size() - 8);
  EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(U32(wave, 16), 16u);
  EXPECT_EQ(U16(wave, 20), 1);  // PCM
  EXPECT_EQ(U16(wave, 22), 1);  // channels
  // With one channel of 8-bit samples, a frame is one byte, so the byte rate at offset 28 equals
  // the sample rate.
  EXPECT_EQ(U32(wave, 24), 21739u);
  EXPECT_EQ(U32(wave, 28), 21739u);
  EXPECT_EQ(U16(wave, 32), 1);
  EXPECT_EQ(U16(wave, 34), 8);
  EXPECT_EQ(wave.substr(36, 4), "data");
  EXPECT_EQ(U32(wave, 40), 825u);
}

TEST(KeySound, IsAnAudibleClickThatDiesAway) {
  const std::string wave = BuiltInKeySoundWave();
  // Gives the max-minus-min swing of the unsigned samples in [from, to). The offsets skip the
  // 44-byte header.
  auto swing = [&](std::size_t from, std::size_t to) {
    int low = 255, high = 0;
    for (std::size_t i = 44 + from; i < 44 + to; ++i) {
      const int sample = static_cast<unsigned char>(wave[i]);
      low = std::min(low, sample);
      high = std::max(high, sample);
    }
    return high - low;
  };
  EXPECT_GT(swing(0, 100), 100);
  EXPECT_LT(swing(725, 825), 10);
}

// interval is nullopt when the beat is outside 30–200. Otherwise it is 60000/bpm, so 120 gives 500
// ms.
struct RhythmCase {
  int bpm;
  std::optional<int> interval;
};

class RhythmTest : public testing::TestWithParam<RhythmCase> {};

TEST_P(RhythmTest, IntervalOfTheBeat) {
  EXPECT_EQ(RhythmIntervalMs(GetParam().bpm), GetParam().interval)
      << GetParam().bpm;
}

INSTANTIATE_TEST_SUITE_P(
    Beats, RhythmTest,
    testing::Values(RhythmCase{120, 500}, RhythmCase{200, 300},
                    RhythmCase{30, 2000}, RhythmCase{60, 1000},
                    RhythmCase{29, std::nullopt}, RhythmCase{201, std::nullopt},
                    RhythmCase{0, std::nullopt}));

// BeatsPerMinute inverts the interval: 300 ms gives 200. The box takes digits and backspace only.
TEST(Rhythm, BoxShowsTheBeatOfTheIntervalAndTakesDigitsOnly) {
  EXPECT_EQ(BeatsPerMinute(kDefaultRhythmIntervalMs), 60);
  EXPECT_EQ(BeatsPerMinute(300), 200);
  EXPECT_TRUE(RhythmBoxAccepts('0'));
  EXPECT_TRUE(RhythmBoxAccepts('9'));
  EXPECT_TRUE(RhythmBoxAccepts('\b'));
  EXPECT_FALSE(RhythmBoxAccepts('a'));
  EXPECT_FALSE(RhythmBoxAccepts('-'));
  EXPECT_FALSE(RhythmBoxAccepts(' '));
}

// The list is the default entry, the two files, then the speaker entry. With the beep flag set,
// the start is the speaker entry (3). A configured file starts on its own entry by file name (2).
// An unknown or empty path starts on the default (0).
TEST(SoundTestList, EntriesAndTheStartingChoice) {
  const std::vector<std::string> entries =
      SoundTestEntries({"csorog.wav", "klikk.wav"});
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries.front(), kDefaultSoundEntry);
  EXPECT_EQ(entries.back(), kSpeakerEntry);
  EXPECT_EQ(InitialSoundEntry(entries, "", true), 3);
  EXPECT_EQ(InitialSoundEntry(entries, "/data/klikk.wav", false), 2);
  EXPECT_EQ(InitialSoundEntry(entries, "/elsewhere/missing.wav", false), 0);
  EXPECT_EQ(InitialSoundEntry(entries, "", false), 0);
}

TEST(SoundTestList, ChoosingAnEntry) {
  // Speaker means a plain beep. The default entry means no file. A file entry gets the directory
  // prefixed.
  const SoundChoice speaker = ChooseSoundEntry(kSpeakerEntry, "/data/");
  EXPECT_TRUE(speaker.plain_beep);
  const SoundChoice built_in = ChooseSoundEntry(kDefaultSoundEntry, "/data/");
  EXPECT_FALSE(built_in.plain_beep);
  EXPECT_EQ(built_in.key_sound_file, "");
  const SoundChoice file = ChooseSoundEntry("klikk.wav", "/data/");
  EXPECT_FALSE(file.plain_beep);
  EXPECT_EQ(file.key_sound_file, "/data/klikk.wav");
}

}  // namespace
}  // namespace billora
