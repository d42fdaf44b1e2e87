/*
 * Reads a content folder into a Content, one file at a time in a fixed order, and returns the
 * first error met. settings.txt, schools.txt, members.txt, the member key file, contestants.txt
 * and contestant-keys.txt are read only when present. categories.txt and version.txt are read with
 * no existence check. Practice texts come from one folder per language, and competition texts from
 * one optional file per language. Info pages are read last. Each settings and version line is
 * converted to CP1250 here, and the other files are converted by their own parsers.
 */
#include "server/lib/content/content_loader.h"

#include <algorithm>
#include <system_error>

#include "server/lib/content/category_file.h"
#include "server/lib/content/content_text.h"
#include "server/lib/content/copy_text_file.h"
#include "server/lib/content/info_pages.h"
#include "server/lib/content/people_files.h"
#include "server/lib/content/settings_file.h"
#include "server/lib/http/resource_paths.h"

namespace billora {
namespace {

namespace fs = std::filesystem;
using ContentResult = Expected<Content>;

// Must keep the order BuildBundle uses, since both index Content's per-language arrays by it.
constexpr std::array<TextLanguage, kLanguageCount> kLanguages = {
    TextLanguage::kHungarian, TextLanguage::kEnglish, TextLanguage::kGerman};

// An error while checking counts as absent.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// Lines of an optional list file; a missing file has no entries.
Expected<std::vector<NumberedLine>> OptionalList(
    const fs::path& folder, std::string_view name,
    std::size_t max_bytes = kMaxContentFileBytes) {
  // A missing file gives no entries. A present one is read within max_bytes and reduced to its
  // list entries.
  if (!Exists(folder / name)) return std::vector<NumberedLine>{};
  Expected<std::vector<NumberedLine>> lines =
      ReadContentLines(folder / name, name, max_bytes);
  if (!lines) return lines;
  return ListEntries(*lines);
}

// shown is the path relative to the folder. It also names the file in error messages.
Expected<CopyText> LoadCopyText(const fs::path& folder,
                                const std::string& shown) {
  Expected<std::vector<NumberedLine>> lines =
      ReadContentLines(folder / shown, shown);
  if (!lines) return Expected<CopyText>::Failure(lines.error());
  return ParseCopyText(*lines, shown);
}

Expected<std::vector<CopyText>> LoadPracticeTexts(const fs::path& folder,
                                                  TextLanguage language) {
  using Result = Expected<std::vector<CopyText>>;
  const std::string relative =
      "practice/" + std::string(LanguageFolder(language));
  std::vector<std::string> names;
  std::error_code ignored;
  // A missing practice folder gives no texts. Entries that are not regular files or lack ".txt"
  // are skipped, and an error while iterating fails with the relative path.
  if (fs::is_directory(folder / relative, ignored)) {
    std::error_code error;
    for (fs::directory_iterator it(folder / relative, error), end;
         !error && it != end; it.increment(error)) {
      if (it->is_regular_file(ignored) && it->path().extension() == ".txt") {
        names.push_back(it->path().filename().string());
      }
    }
    if (error) return Result::Failure(relative + ": " + error.message());
  }
  // Plain string order decides the text numbers, so "10.txt" sorts before "2.txt".
  std::sort(names.begin(), names.end());
  // Hungarian has its own limit. Exceeding a limit fails before any text is read.
  const std::size_t limit = language == TextLanguage::kHungarian
                                ? kMaxHungarianPracticeTexts
                                : kMaxPracticeTexts;
  if (names.size() > limit) {
    return Result::Failure(relative + ": more than " + std::to_string(limit) +
                           " texts");
  }
  std::vector<CopyText> texts;
  for (const std::string& name : names) {
    Expected<CopyText> text = LoadCopyText(folder, relative + "/" + name);
    if (!text) return Result::Failure(text.error());
    texts.push_back(std::move(*text));
  }
  return texts;
}

// Online setting 6 names the directory; it is served here when it points
// into this server, and at the default path otherwise.
std::string DirectoryPackageLocation(const std::string& setting,
                                     std::string_view public_base) {
  // With base "B", the setting "B/bq/nevsor2" is served at DirectoryPackagePath("/bq/nevsor2").
  // "B", "Bx/..." or any other address fall back to kDirectoryAddressPath.
  if (setting.starts_with(public_base) && setting.size() > public_base.size() &&
      setting[public_base.size()] == '/') {
    return DirectoryPackagePath(setting.substr(public_base.size()));
  }
  return DirectoryPackagePath(kDirectoryAddressPath);
}

}  // namespace

ContentResult LoadContent(const fs::path& folder,
                          std::string_view public_base) {
  std::error_code error;
  // An error from is_directory is reported as not a folder.
  if (!fs::is_directory(folder, error)) {
    return ContentResult::Failure(folder.string() + ": not a folder");
  }
  Content content;

  // settings.txt is optional. Its entries, possibly none, go to ParseSettings with public_base.
  Expected<std::vector<NumberedLine>> settings_lines =
      OptionalList(folder, "settings.txt");
  if (!settings_lines) return ContentResult::Failure(settings_lines.error());
  auto settings = ParseSettings(*settings_lines, public_base, "settings.txt");
  if (!settings) return ContentResult::Failure(settings.error());
  // Each setting must convert to CP1250, and a failure names its 1-based setting number.
  for (std::size_t i = 0; i < kOnlineSettingCount; ++i) {
    Expected<std::string> value = ToCp1250Line((*settings)[i]);
    if (!value) {
      return ContentResult::Failure("settings.txt, setting " +
                                    std::to_string(i + 1) + ": " +
                                    value.error());
    }
    content.settings[i] = *value;
  }
  // Index 5 is online setting 6, the directory address.
  content.directory_package_path =
      DirectoryPackageLocation((*settings)[5], public_base);
  // The opening time is read from the same settings entries.
  Expected<std::optional<WallTime>> opens =
      ParseCompetitionOpens(*settings_lines, "settings.txt");
  if (!opens) return ContentResult(opens.failure());
  content.competition_opens = *opens;

  Expected<std::vector<NumberedLine>> category_lines =
      ReadContentLines(folder / "categories.txt", "categories.txt");
  if (!category_lines) return ContentResult::Failure(category_lines.error());
  Expected<CategoryList> categories =
      ParseCategories(ListEntries(*category_lines), "categories.txt");
  if (!categories) return ContentResult::Failure(categories.error());
  content.category_lines = categories->lines;
  content.category_labels = categories->labels;

  Expected<std::vector<NumberedLine>> version_lines =
      ReadContentLines(folder / "version.txt", "version.txt");
  if (!version_lines) return ContentResult::Failure(version_lines.error());
  // One to three lines are required, taken as read without ListEntries. The resize pads missing
  // lines with empty strings, so version_lines always has three.
  if (version_lines->empty() || version_lines->size() > 3) {
    return ContentResult::Failure(
        "version.txt: expected the current version, the text before the "
        "program's version and the text before the server's version");
  }
  for (const NumberedLine& line : *version_lines) {
    Expected<std::string> value = ToCp1250Line(line.text);
    if (!value) {
      return ContentResult::Failure(
          LineError("version.txt", line.number, value.error()));
    }
    content.version_lines.push_back(*value);
  }
  content.version_lines.resize(3);

  Expected<std::vector<NumberedLine>> schools =
      OptionalList(folder, "schools.txt");
  if (!schools) return ContentResult::Failure(schools.error());
  auto school_list = ParseSchools(*schools, "schools.txt");
  if (!school_list) return ContentResult::Failure(school_list.error());
  content.schools = *school_list;

  // The people files get the larger kMaxPeopleFileBytes limit.
  Expected<std::vector<NumberedLine>> members =
      OptionalList(folder, "members.txt", kMaxPeopleFileBytes);
  if (!members) return ContentResult::Failure(members.error());
  auto member_list = ParseMembers(*members, "members.txt");
  if (!member_list) return ContentResult::Failure(member_list.error());
  content.members = *member_list;
  // Without the key file member_keys stays empty, and BuildBundle derives every member key.
  if (Exists(folder / kMemberKeyFileName)) {
    const std::string shown(kMemberKeyFileName);
    Expected<std::vector<NumberedLine>> key_lines =
        ReadContentLines(folder / shown, shown, kMaxPeopleFileBytes);
    if (!key_lines) return ContentResult::Failure(key_lines.error());
    Expected<MemberKeyFile> keys =
        ParseMemberKeyFile(ListEntries(*key_lines), shown);
    if (!keys) return ContentResult::Failure(keys.error());
    content.member_keys = std::move(*keys);
  }

  Expected<std::vector<NumberedLine>> contestants =
      OptionalList(folder, "contestants.txt", kMaxPeopleFileBytes);
  if (!contestants) return ContentResult::Failure(contestants.error());
  auto contestant_list = ParseContestants(*contestants, "contestants.txt");
  if (!contestant_list) return ContentResult::Failure(contestant_list.error());
  Expected<std::vector<NumberedLine>> contestant_keys =
      OptionalList(folder, "contestant-keys.txt", kMaxPeopleFileBytes);
  if (!contestant_keys) return ContentResult::Failure(contestant_keys.error());
  // The contestants parsed above are paired with the entries of contestant-keys.txt, which may be
  // empty when that file is missing.
  auto keyed = AddUploadKeys(std::move(*contestant_list), *contestant_keys,
                             "contestant-keys.txt");
  if (!keyed) return ContentResult::Failure(keyed.error());
  content.contestants = std::move(*keyed);

  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    auto practice = LoadPracticeTexts(folder, kLanguages[i]);
    if (!practice) return ContentResult::Failure(practice.error());
    content.practice[i] = std::move(*practice);

    const std::string competition =
        "competition/" + std::string(LanguageFolder(kLanguages[i])) + ".txt";
    // A language without a competition file leaves its competition slot empty.
    if (Exists(folder / competition)) {
      Expected<CopyText> text = LoadCopyText(folder, competition);
      if (!text) return ContentResult::Failure(text.error());
      content.competition[i] = std::move(*text);
    }
  }

  // Info pages are read last, after every other file has passed.
  Expected<std::map<std::string, std::string>> pages = LoadInfoPages(folder);
  if (!pages) return ContentResult::Failure(pages.error());
  content.info_pages = std::move(*pages);
  return content;
}

}  // namespace billora
