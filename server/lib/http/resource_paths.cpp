/*
 * Builds the request paths of the content's resources from the address path constants, a language
 * or a number. Most are a constant with a suffix appended. The contestant list and its buckets
 * instead replace the extension of the catalogue path.
 */
#include "server/lib/http/resource_paths.h"

#include "engine/online/contestant_list.h"

namespace billora {

std::string_view LanguageFolder(TextLanguage language) {
  // Hungarian, and any value the switch does not name, falls through to the folder returned after
  // it.
  switch (language) {
    case TextLanguage::kEnglish:
      return "angol";
    case TextLanguage::kGerman:
      return "nemet";
    case TextLanguage::kHungarian:
      break;
  }
  return "magyar";
}

std::string SettingsPackagePath() {
  return std::string(kSettingsAddressPath) + "g.bin";
}

std::string DirectoryPackagePath(std::string_view directory_address_path) {
  return std::string(directory_address_path) + "2";
}

std::string CategoryListPath() {
  return std::string(kCatalogueAddressPath) + "27";
}

std::string VersionFilePath() {
  return std::string(kCatalogueAddressPath) + "270";
}

std::string PracticeListPath(TextLanguage language) {
  // The language's letter is appended twice.
  const char letter = LanguageLetter(language);
  return std::string(kCatalogueAddressPath) + letter + letter;
}

std::string ContestantListPath() {
  return ReplaceExtension(kCatalogueAddressPath, ".dat27");
}

std::string ContestantBucketPath(std::uint32_t bucket, unsigned bucket_bits) {
  return ReplaceExtension(kCatalogueAddressPath,
                          ContestantBucketSuffixOf(bucket, bucket_bits));
}

std::string CopyTextPath(int number, char letter) {
  return TextPackageAddress(kTextAddressPath, letter, number);
}

// A dot counts as an extension only when it comes after the last slash. So "a.b/c" becomes
// "a.b/c.dat27", and "a/c.x" becomes "a/c.dat27".
std::string ReplaceExtension(std::string_view path,
                             std::string_view extension) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  const bool has_extension = dot != std::string_view::npos &&
                             (slash == std::string_view::npos || dot > slash);
  std::string result(has_extension ? path.substr(0, dot) : path);
  result += extension;
  return result;
}

}  // namespace billora
