#pragma once
// Turning a work code selected in a displayed work back into the computer
// and user it was written on, for a teacher who doubts where a work came
// from. Texts are CP1250.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace billora {

// Only this much of the selection is looked at, and every text on the way is
// cut to it (a long computer name can push the user name out).
inline constexpr std::size_t kDecodingTextLength = 40;

inline constexpr std::string_view kCodeMark =
    "K\xF3"
    "d: ";
inline constexpr std::string_view kSelectCodeWarning =
    "\r\nJel\xF6lje ki a \"K\xF3"
    "d:...\" kezdet\xFB sz\xF6vegr\xE9szt\r\n"
    "a tanul\xF3 munk\xE1j\xE1"
    "ban!\r\n";
inline constexpr std::string_view kChangedInWordProcessor =
    "Wordben m\xF3"
    "dos\xEDtva!";

struct WorkCodeParts {
  std::string computer;  // "Számítógép: " and the computer name
  std::string user;      // "Felhasználó: " and the user name
};

// The parts of the code that follows "Kód: " (up to the end of its row);
// none when "Kód: " is not within the first 40 characters of `selection`.
// The decoded text, not the selection, is cut to 40 characters.
std::optional<WorkCodeParts> DecodeSelectedWorkCode(std::string_view selection);

enum class DecodingOutcome {
  kNoDailyFile,  // put the caret at the start of the editor, show nothing
  kWarning,      // show `message` as a warning
  kInformation,  // show `message` as an information
};

struct WorkCodeDecodingResult {
  DecodingOutcome outcome = DecodingOutcome::kNoDailyFile;
  std::string message;
};

// The whole decoding command for a selection (empty when nothing is
// selected). When today's work file has lost its marker the parts are shown
// under "Wordben módosítva!" as a warning.
WorkCodeDecodingResult DecodeWorkCodeSelection(std::string_view selection,
                                               bool daily_file_exists,
                                               bool daily_file_marked);

// As above, with the student folder's copy of today's work file tested.
WorkCodeDecodingResult DecodeWorkCodeSelection(
    std::string_view selection, const std::filesystem::path& shared_daily_file);

}  // namespace billora
