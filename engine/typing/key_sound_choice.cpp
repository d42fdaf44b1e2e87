/*
 * Builds the sound test's list with the built-in entry first, the wave names next and the speaker
 * entry last. It also picks the index the dialog opens on and turns a chosen entry back into
 * settings. InitialSoundEntry relies on that order, taking the last index for the speaker and
 * index 0 as the fallback.
 */
#include "engine/typing/key_sound_choice.h"

#include "engine/shell/document_title.h"

namespace billora {

std::vector<std::string> SoundTestEntries(
    const std::vector<std::string>& wave_names) {
  std::vector<std::string> entries{kDefaultSoundEntry};
  entries.insert(entries.end(), wave_names.begin(), wave_names.end());
  entries.push_back(kSpeakerEntry);
  return entries;
}

int InitialSoundEntry(const std::vector<std::string>& entries,
                      const std::string& key_sound_file, bool plain_beep) {
  if (plain_beep)
    return entries.empty() ? 0 : static_cast<int>(entries.size()) - 1;
  if (entries.size() > 1 && !key_sound_file.empty()) {
    // Only the file name part is compared, so a key sound file in any folder matches a listed wave
    // with the same name.
    const std::string name = PathFileName(key_sound_file);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i] == name) return static_cast<int>(i);
    }
  }
  return 0;
}

SoundChoice ChooseSoundEntry(const std::string& entry,
                             const std::string& data_root) {
  if (entry == kSpeakerEntry) return {true, {}};
  if (entry == kDefaultSoundEntry) return {false, {}};
  // Any other entry is taken as a wave name and appended to data_root with no separator added.
  return {false, data_root + entry};
}

}  // namespace billora
