/*
 * Checks how server addresses are stored and built. ScrambleAddress and DescrambleAddress shift
 * each byte by its position, capped at eight, modulo 256. DefaultEndpoints holds the local
 * server's four addresses only in scrambled form, and ChooseEndpoints takes a base from an option
 * before the environment and refuses non-web schemes. The remaining tests fix how a text package
 * address, an extension swap and a resolved reference are derived from a given address.
 */
#include "engine/online/endpoints.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/online/address_scrambling.h"
#include "engine/online/url.h"

namespace billora {
namespace {

TEST(AddressScrambling, ShiftGrowsToEightThenStays) {
  const std::string plain = "http://127.0.0.1/";
  const std::string stored = ScrambleAddress(plain);
  ASSERT_EQ(stored.size(), plain.size());
  for (std::size_t k = 1; k <= plain.size(); ++k) {
    // Byte k, counting from 1, is raised by k up to the eighth byte and by 8 from then on; for
    // example, byte 3 gets +3 and byte 12 gets +8.
    const int shift = static_cast<int>(std::min<std::size_t>(k, 8));
    EXPECT_EQ(static_cast<unsigned char>(stored[k - 1]),
              (static_cast<unsigned char>(plain[k - 1]) + shift) % 256)
        << k;
  }
  EXPECT_EQ(DescrambleAddress(stored), plain);
  // Wrapping modulo 256 both ways.
  EXPECT_EQ(ScrambleAddress("\xFF\xFF"), std::string("\x00\x01", 2));
  // Descrambling subtracts the same shifts, so 0x00 minus 1 wraps back to 0xFF.
  EXPECT_EQ(DescrambleAddress(std::string("\x00\x01", 2)), "\xFF\xFF");
}

TEST(Endpoints, CompiledInAddressesPointAtTheLocalServer) {
  const StoredEndpoints stored = DefaultEndpoints();
  // Nothing of the plain address is readable in the stored form.
  EXPECT_EQ(stored.settings.find("127.0.0.1"), std::string::npos);
  EXPECT_EQ(DescrambleAddress(stored.settings), "http://127.0.0.1:8077/bq/");
  EXPECT_EQ(DescrambleAddress(stored.catalogue),
            "http://127.0.0.1:8077/bq/lista.txt");
  EXPECT_EQ(DescrambleAddress(stored.text),
            "http://127.0.0.1:8077/bq/szoveg.bin");
  EXPECT_EQ(DescrambleAddress(stored.marker),
            "http://127.0.0.1:8077/bq/jelzo/");
}

TEST(Endpoints, AnotherBaseComesFromTheOptionOrTheEnvironment) {
  struct Case {
    std::string option;
    const char* environment;
    std::string settings;  // empty: refused
  };
  // An empty or null environment value falls back to the default base, and an option wins over any
  // environment value. A base gets "bq/" appended, with a slash added first when it lacks one. Any
  // scheme but http or https, or none at all, is refused with a non-empty error.
  const Case cases[] = {
      {"", nullptr, "http://127.0.0.1:8077/bq/"},
      {"", "", "http://127.0.0.1:8077/bq/"},
      {"", "https://billora.example/", "https://billora.example/bq/"},
      {"", "https://billora.example/x", "https://billora.example/x/bq/"},
      {"http://10.0.0.5:9000", "https://ignored/", "http://10.0.0.5:9000/bq/"},
      {"", "ftp://billora.example/", ""},
      {"file:///tmp/", nullptr, ""},
      {"billora.example", nullptr, ""},
  };
  for (const Case& c : cases) {
    Expected<StoredEndpoints> endpoints =
        ChooseEndpoints(c.option, c.environment);
    if (c.settings.empty()) {
      EXPECT_FALSE(endpoints) << c.option;
      EXPECT_FALSE(endpoints.error().empty());
    } else {
      ASSERT_TRUE(endpoints) << endpoints.error();
      EXPECT_EQ(DescrambleAddress(endpoints->settings), c.settings);
      // Splitting the address back into ServerBaseAddress and kSettingsPath must rebuild the same
      // settings address.
      EXPECT_EQ(ServerBaseAddress(*endpoints) + kSettingsPath, c.settings);
    }
  }
}

TEST(Endpoints, TextPackageAddressPutsTheNumberBeforeTheLastFive) {
  const std::string text = "http://127.0.0.1:8077/bq/szoveg.bin";
  // The zero-padded two-digit number goes in before ".bin" and the letter is appended at the end,
  // so 7 with 'a' gives "szoveg07.bina".
  EXPECT_EQ(TextPackageAddress(text, 'f', 61),
            "http://127.0.0.1:8077/bq/szoveg61.binf");
  EXPECT_EQ(TextPackageAddress(text, 'a', 7),
            "http://127.0.0.1:8077/bq/szoveg07.bina");
}

TEST(Url, ExtensionOfTheLastPathSegmentOnly) {
  struct Case {
    std::string address, extension, expected;
  };
  // Only a dot in the last path segment starts an extension: dots in the host, a directory or the
  // query are left alone. A segment without one gains the new extension, a query stays after it,
  // and backslash paths work too.
  const Case cases[] = {
      {"http://127.0.0.1:8077/bq/lista.txt", ".txtaa",
       "http://127.0.0.1:8077/bq/lista.txtaa"},
      {"http://127.0.0.1:8077/bq/lista.txt", ".dat27",
       "http://127.0.0.1:8077/bq/lista.dat27"},
      {"http://billora.example/bq/lista", ".txtnn",
       "http://billora.example/bq/lista.txtnn"},
      {"http://billora.example", ".tmp", "http://billora.example.tmp"},
      {"http://a.example/v1.2/lista?x=y.z", ".dat27",
       "http://a.example/v1.2/lista.dat27?x=y.z"},
      {"C:\\Temp\\Temp.RTF", ".dat", "C:\\Temp\\Temp.dat"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceAddressExtension(c.address, c.extension), c.expected);
  }
}

TEST(Url, ReferencesResolveAgainstTheBase) {
  struct Case {
    std::string base, reference, expected;
  };
  // An empty reference returns the base with its query, and a relative one replaces the last
  // segment. ".." climbs one directory, a leading slash starts at the host, a bare query keeps the
  // path, and an absolute address replaces the base.
  const Case cases[] = {
      {"http://h:1/a/b/page.php?q=1", "", "http://h:1/a/b/page.php?q=1"},
      {"http://h:1/a/b/page.php", "send.php", "http://h:1/a/b/send.php"},
      {"http://h:1/a/b/page.php", "../up", "http://h:1/a/up"},
      {"http://h:1/a/b/page.php", "/root", "http://h:1/root"},
      {"http://h:1/a/b/page.php", "?x=1", "http://h:1/a/b/page.php?x=1"},
      {"http://h:1/a/", "https://other/x", "https://other/x"},
  };
  for (const Case& c : cases) {
    Expected<std::string> resolved = ResolveUrl(c.base, c.reference);
    ASSERT_TRUE(resolved) << resolved.error();
    EXPECT_EQ(*resolved, c.expected);
  }
  // A base that is no address fails; IsWebAddress accepts https and rejects file.
  EXPECT_FALSE(ResolveUrl("not an address", "x"));
  EXPECT_TRUE(IsWebAddress("https://a.example/"));
  EXPECT_FALSE(IsWebAddress("file:///etc/passwd"));
}

}  // namespace
}  // namespace billora
