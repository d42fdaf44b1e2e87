#pragma once
// Where the servers are. The four addresses are compiled in scrambled
// (address_scrambling.h) and de-scrambled just before use. By default they
// point at a server on this machine; a deployment names another base
// address with the BILLORA_SERVER environment variable or a program option.
//
// Resources under the base (callers append the suffixes):
//   settings package   bq/g.bin
//   category list      bq/lista.txt27     version file  bq/lista.txt270
//   practice lists     bq/lista.txtff, bq/lista.txtaa, bq/lista.txtnn
//   contestant list    bq/lista.dat27     upload probes bq/lista.txtaa|nn|ff
//   copy texts         bq/szovegNN.binf|a|n  (NN: two-digit text number)
//   contestant markers bq/jelzo/<ID>.txt
// The directory and the upload pages are named by the settings package.

#include <string>
#include <string_view>

#include "engine/base/expected.h"

namespace billora {

inline constexpr char kDefaultServerBase[] = "http://127.0.0.1:8077/";
inline constexpr char kServerBaseVariable[] = "BILLORA_SERVER";

inline constexpr char kSettingsPath[] = "bq/";
inline constexpr char kCataloguePath[] = "bq/lista.txt";
inline constexpr char kTextPath[] = "bq/szoveg.bin";
inline constexpr char kMarkerPath[] = "bq/jelzo/";

// The addresses in their stored (scrambled) form.
struct StoredEndpoints {
  std::string settings;   // SettingsAddress
  std::string catalogue;  // CatalogueAddress
  std::string text;       // TextAddress
  std::string marker;     // MarkerAddress
};

// The compiled-in addresses on kDefaultServerBase.
StoredEndpoints DefaultEndpoints();

// The addresses on another base: an absolute http or https address; a
// missing final "/" is added.
Expected<StoredEndpoints> EndpointsForBase(std::string_view base);

// The option wins over the environment value; with neither (both empty or
// null) the compiled-in addresses are used.
Expected<StoredEndpoints> ChooseEndpoints(std::string_view option,
                                          const char* environment_value);

// ChooseEndpoints with the value of BILLORA_SERVER.
Expected<StoredEndpoints> EndpointsFromEnvironment(std::string_view option);

// The base address the endpoints were made for, ending with "/" (the
// settings address without its path); pages such as the results pages lie
// under it.
std::string ServerBaseAddress(const StoredEndpoints& endpoints);

// The copy-text package address: the plain TextAddress with the language
// letter appended and the text number written as two digits in front of
// its last five characters.
std::string TextPackageAddress(std::string_view text_address, char letter,
                               int number);

}  // namespace billora
