#pragma once
// Reads and checks a content folder:
//   settings.txt      online settings (optional, see settings_file.h)
//   categories.txt    category list
//   version.txt       version file (3 lines)
//   schools.txt, members.txt, contestants.txt   (optional)
//   contestant-keys.txt  the contestants' upload keys (read, never served)
//   member-keys.txt      the members' sealing keys (read, never served)
//   practice/magyar|angol|nemet/*.txt   practice texts, numbered by name order
//   competition/magyar|angol|nemet.txt  competition texts (optional each)

#include <filesystem>
#include <string_view>

#include "engine/base/expected.h"
#include "server/lib/content/content.h"

namespace billora {

// Hungarian practice numbers above 40 would collide with the competition
// texts 41 and 51, which always use the Hungarian letter.
inline constexpr std::size_t kMaxHungarianPracticeTexts = 40;
inline constexpr std::size_t kMaxPracticeTexts = 51;

// The first problem found, naming the file and line, when the folder cannot
// be served as it is.
Expected<Content> LoadContent(const std::filesystem::path& folder,
                              std::string_view public_base);

}  // namespace billora
