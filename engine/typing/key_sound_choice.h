#pragma once
// The sound test's list: the built-in sound, the wave files of the data
// folder, the PC speaker; and the entry it starts on.

#include <string>
#include <vector>

namespace billora {

inline constexpr char kDefaultSoundEntry[] = "Alap\xE9rtelmezett";
inline constexpr char kSpeakerEntry[] = "PC hangsz\xF3r\xF3";

std::vector<std::string> SoundTestEntries(
    const std::vector<std::string>& wave_names);

// The entry (index) the dialog starts on: the speaker with PlainBeep; the
// key sound file's name when it is listed; the built-in sound otherwise.
int InitialSoundEntry(const std::vector<std::string>& entries,
                      const std::string& key_sound_file, bool plain_beep);

struct SoundChoice {
  bool plain_beep = false;
  std::string key_sound_file;  // empty: the built-in sound
};

// What choosing `entry` sets; `data_root` ends with a separator.
SoundChoice ChooseSoundEntry(const std::string& entry,
                             const std::string& data_root);

}  // namespace billora
