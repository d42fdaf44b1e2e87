/*
 * Runs SafeNameComponent over a table of names and checks what is kept and what becomes '_'.
 * Separators, NUL, control bytes below 32 and 0x7F are replaced. A name of exactly "." or ".." is
 * replaced in full, while "...", leading dots inside a longer name, and CP1250 letters from 128 to
 * 159 are kept. An empty name stays empty.
 */
#include "engine/shell/safe_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

struct SafeNameCase {
  const char* what;
  std::string name;
  std::string expected;
};

class SafeNameComponentTest : public ::testing::TestWithParam<SafeNameCase> {};

TEST_P(SafeNameComponentTest, KeepsTheNameInsideItsFolder) {
  EXPECT_EQ(SafeNameComponent(GetParam().name), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SafeNameComponentTest,
    ::testing::Values(
        SafeNameCase{"plain", "KovaPete", "KovaPete"},
        SafeNameCase{"accented letters stay", Utf8ToCp1250("NagyÉva"),
                     Utf8ToCp1250("NagyÉva")},
        SafeNameCase{"colon, dots inside and spaces stay", "9.A: b c",
                     "9.A: b c"},
        SafeNameCase{"slash", "a/b", "a_b"},
        SafeNameCase{"backslash", "a\\b", "a_b"},
        SafeNameCase{"parent escape", "../../etc", ".._.._etc"},
        SafeNameCase{"dot", ".", "_"}, SafeNameCase{"dot dot", "..", "__"},
        SafeNameCase{"three dots are a plain name", "...", "..."},
        SafeNameCase{"leading dots stay", "..x", "..x"},
        SafeNameCase{"NUL", std::string("ab\0cd", 5), "ab_cd"},
        SafeNameCase{"control characters", "a\tb\r\nc\x1F\x7F", "a_b__c__"},
        SafeNameCase{"CP1250 letters in 128..159 stay", "\x8A\x9A\x8E",
                     "\x8A\x9A\x8E"},
        SafeNameCase{"empty", "", ""}),
    [](const ::testing::TestParamInfo<SafeNameCase>& info) {
      // Google Test allows only letters, digits and underscores in parameter names, so every other
      // character of the description becomes '_'.
      std::string name;
      for (const char c : std::string(info.param.what)) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
      return name;
    });

}  // namespace
}  // namespace billora
