#include "engine/online/contestant_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace billora {
namespace {

TEST(ContestantList, AdmitsExactlyTheIdAndPasswordOfALine) {
  const std::string line = ContestantListLine("AB1234", "jel5x");
  ASSERT_EQ(line.rfind("AB1234 $argon2id$", 0), 0u);
  EXPECT_EQ(line.find("jel5x"), std::string::npos);
  const std::vector<std::string> payload = {
      ContestantListLine("ZZ9999", "other"), line, ""};
  struct Case {
    const char* id;
    const char* password;
    bool admitted;
  };
  const Case cases[] = {
      {"AB1234", "jel5x", true}, {"AB1234", "jel5y", false},
      {"AB1234", "", false},     {"AB123", "jel5x", false},
      {"ZZ9999", "other", true}, {"ZZ9999", "jel5x", false},
      {"", "jel5x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContestantAdmitted(payload, c.id, c.password), c.admitted)
        << c.id << " " << c.password;
  }
  // The same line with a trailing space does not match.
  EXPECT_FALSE(ContestantAdmitted({line + " "}, "AB1234", "jel5x"));
  // Nor does a list that carries the password itself.
  EXPECT_FALSE(ContestantAdmitted({"AB1234 jel5x"}, "AB1234", "jel5x"));
}

}  // namespace
}  // namespace billora
