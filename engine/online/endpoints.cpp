/*
 * Builds the four stored server addresses, either from compiled-in literals or from a base address
 * given by an option or the environment. It also reads them back: ServerBaseAddress strips the
 * settings path, and TextPackageAddress forms one copy-text address.
 */
#include "engine/online/endpoints.h"

#include <cstdio>
#include <cstdlib>

#include "engine/online/address_scrambling.h"
#include "engine/online/url.h"

namespace billora {
namespace {

constexpr ScrambledLiteral kStoredSettings("http://127.0.0.1:8077/bq/");
constexpr ScrambledLiteral kStoredCatalogue(
    "http://127.0.0.1:8077/bq/lista.txt");
constexpr ScrambledLiteral kStoredText("http://127.0.0.1:8077/bq/szoveg.bin");
constexpr ScrambledLiteral kStoredMarker("http://127.0.0.1:8077/bq/jelzo/");

}  // namespace

StoredEndpoints DefaultEndpoints() {
  // The field order is settings, catalogue, text, marker, the same as the struct's.
  return {std::string(kStoredSettings.view()),
          std::string(kStoredCatalogue.view()), std::string(kStoredText.view()),
          std::string(kStoredMarker.view())};
}

Expected<StoredEndpoints> EndpointsForBase(std::string_view base) {
  if (!IsWebAddress(base)) {
    return Expected<StoredEndpoints>::Failure(
        "the server address must be an http:// or https:// address: " +
        std::string(base));
  }
  std::string root(base);
  // The added slash joins each path with exactly one "/".
  if (root.back() != '/') root += '/';
  return StoredEndpoints{ScrambleAddress(root + kSettingsPath),
                         ScrambleAddress(root + kCataloguePath),
                         ScrambleAddress(root + kTextPath),
                         ScrambleAddress(root + kMarkerPath)};
}

Expected<StoredEndpoints> ChooseEndpoints(std::string_view option,
                                          const char* environment_value) {
  if (!option.empty()) return EndpointsForBase(option);
  // An empty environment value counts as unset.
  if (environment_value != nullptr && *environment_value != '\0') {
    return EndpointsForBase(environment_value);
  }
  return DefaultEndpoints();
}

Expected<StoredEndpoints> EndpointsFromEnvironment(std::string_view option) {
  return ChooseEndpoints(option, std::getenv(kServerBaseVariable));
}

std::string ServerBaseAddress(const StoredEndpoints& endpoints) {
  std::string base = DescrambleAddress(endpoints.settings);
  const std::string_view suffix = kSettingsPath;
  // An address that does not end in the settings path is returned whole.
  if (base.size() >= suffix.size() && base.ends_with(suffix)) {
    base.resize(base.size() - suffix.size());
  }
  return base;
}

std::string TextPackageAddress(std::string_view text_address, char letter,
                               int number) {
  std::string address(text_address);
  address += letter;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", number);
  // For a text address ending in "szoveg.bin", letter 'f' and number 7, the letter gives
  // "szoveg.binf", then "07" goes before ".binf", giving "szoveg07.binf". An address shorter than
  // five characters gets the digits at its start.
  const std::size_t at = address.size() >= 5 ? address.size() - 5 : 0;
  address.insert(at, digits);
  return address;
}

}  // namespace billora
