#pragma once
// Where the server offers each resource. The clients' compiled-in addresses
// (online/endpoints.h) point here, and the callers append their fixed
// suffixes to them, so the paths below are exactly the addresses with those
// suffixes applied.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/online/copy_text_catalogue.h"
#include "engine/online/endpoints.h"

namespace billora {

// The four compiled-in addresses, as paths under the public address.
inline const std::string kSettingsAddressPath =
    std::string("/") + kSettingsPath;
inline const std::string kCatalogueAddressPath =
    std::string("/") + kCataloguePath;
inline const std::string kTextAddressPath = std::string("/") + kTextPath;
inline const std::string kMarkerAddressPath = std::string("/") + kMarkerPath;

// Default of online setting 6; the directory package is this + "2".
inline constexpr std::string_view kDirectoryAddressPath = "/bq/nevsor";

inline constexpr std::string_view kPracticeUploadPath = "/feltoltes/gyakorlas";
inline constexpr std::string_view kCompetitionUploadPath = "/feltoltes/verseny";
inline constexpr std::string_view kTestUploadPath = "/feltoltes/teszt";
inline constexpr std::string_view kPracticeResultsPath =
    "/eredmenyek/gyakorlas";
inline constexpr std::string_view kCompetitionResultsPath =
    "/eredmenyek/verseny";

// The languages of the copy texts, their letters and the competition
// texts' numbers are the client's (online/copy_text_catalogue.h).

// The folder name of a language in the content: magyar, angol, nemet.
std::string_view LanguageFolder(TextLanguage language);

std::string SettingsPackagePath();  // kSettingsAddressPath + "g.bin"
std::string DirectoryPackagePath(std::string_view directory_address_path);
std::string CategoryListPath();                       // + "27"
std::string VersionFilePath();                        // + "270"
std::string PracticeListPath(TextLanguage language);  // + "ff"/"aa"/"nn"
std::string ContestantListPath();  // extension replaced by ".dat27"
// One bucket of the contestant list: the extension replaced by "-" + the
// bucket in hex + ".dat27" (engine/online/contestant_list.h).
std::string ContestantBucketPath(std::uint32_t bucket, unsigned bucket_bits);

// The text address with the language letter appended and the two-digit
// number inserted before the last five characters, as the client builds it.
std::string CopyTextPath(int number, char letter);

// A path with its extension (from the last "." after the last "/") replaced;
// a path without an extension gets `extension` appended.
std::string ReplaceExtension(std::string_view path, std::string_view extension);

}  // namespace billora
