/*
 * Reads settings.txt, splitting every line at its first "=" into a trimmed key and value.
 * ParseSettings starts from DefaultSettings, matches each key against the six names, and replaces
 * that slot with the value after "{base}" expansion. ParseCompetitionOpens reads the same lines
 * again, looking only for the opening time key.
 */
#include "server/lib/content/settings_file.h"

#include <optional>

#include "server/lib/http/resource_paths.h"

namespace billora {
namespace {

// The index of a name here is the slot it fills, so this order must match the one DefaultSettings
// returns.
constexpr std::array<std::string_view, kOnlineSettingCount> kKeys = {
    "practice_upload_page", "competition_upload_page",
    "test_upload_page",     "setting_4",
    "test_upload_switch",   "directory_address"};

// Only blanks and tabs are trimmed; a text made of nothing else becomes empty.
std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

struct Setting {
  std::string key;
  std::string value;
};

// "key = value" with the blanks around both trimmed; nothing without "=".
std::optional<Setting> SplitSetting(std::string_view text) {
  // Splitting at the first "=" lets a value itself contain "=".
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Setting{Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

std::string ExpandBase(std::string_view value, std::string_view public_base) {
  std::string out(value);
  constexpr std::string_view kBase = "{base}";
  for (std::size_t at = out.find(kBase); at != std::string::npos;
       at = out.find(kBase, at + public_base.size())) {
    out.replace(at, kBase.size(), public_base);
  }
  return out;
}

}  // namespace

std::array<std::string, kOnlineSettingCount> DefaultSettings(
    std::string_view public_base) {
  const std::string base(public_base);
  return {base + std::string(kPracticeUploadPath),
          base + std::string(kCompetitionUploadPath),
          base + std::string(kTestUploadPath),
          "-",
          "+",
          base + std::string(kDirectoryAddressPath)};
}

Expected<std::array<std::string, kOnlineSettingCount>> ParseSettings(
    const std::vector<NumberedLine>& entries, std::string_view public_base,
    std::string_view shown) {
  using Result = Expected<std::array<std::string, kOnlineSettingCount>>;
  std::array<std::string, kOnlineSettingCount> settings =
      DefaultSettings(public_base);
  for (const NumberedLine& entry : entries) {
    const std::optional<Setting> setting = SplitSetting(entry.text);
    if (!setting) {
      return Result::Failure(
          LineError(shown, entry.number, "expected \"key = value\""));
    }
    if (setting->key == kCompetitionOpensKey) continue;
    std::size_t index = 0;
    while (index < kKeys.size() && kKeys[index] != setting->key) ++index;
    if (index == kKeys.size()) {
      return Result::Failure(LineError(
          shown, entry.number, "unknown setting \"" + setting->key + "\""));
    }
    // A key given twice takes the value of its last line.
    settings[index] = ExpandBase(setting->value, public_base);
  }
  return settings;
}

Expected<std::optional<WallTime>> ParseCompetitionOpens(
    const std::vector<NumberedLine>& entries, std::string_view shown) {
  using Result = Expected<std::optional<WallTime>>;
  std::optional<WallTime> opens;
  for (const NumberedLine& entry : entries) {
    const std::optional<Setting> setting = SplitSetting(entry.text);
    // Lines without "=" and lines with other keys are skipped here, since ParseSettings reports
    // them. The last valid opening time wins, but any malformed one fails the whole parse.
    if (!setting || setting->key != kCompetitionOpensKey) continue;
    const Expected<WallTime> time = ParseOpeningTime(setting->value);
    if (!time) {
      return Result::Failure(ErrorKind::kInvalid,
                             LineError(shown, entry.number, time.error()));
    }
    opens = *time;
  }
  return opens;
}

}  // namespace billora
