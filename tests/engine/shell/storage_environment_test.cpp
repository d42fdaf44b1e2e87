/*
 * Checks how storage folders are derived from environment values and how those values are read
 * from the process. The derivation tests fill a StorageEnvironment by hand: the application-data
 * folder comes from the XDG data home, or else from home. The reading tests set real variables
 * through ScopedVariable, which puts each one back when its scope ends so that later tests see the
 * environment they started with. Those tests also check that text is converted from UTF-8 to
 * CP1250 when it is read.
 */
#include "engine/shell/storage_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace billora {
namespace {

// One parameter row for the application-data folder test. The what field labels the row in failure
// messages.
struct AppDataCase {
  const char* what;
  std::string data_home;
  std::string home;
  std::string expected;
};

// This fixture only carries the parameter type and adds no setup.
class AppDataFolderTest : public ::testing::TestWithParam<AppDataCase> {};

// Only data_home and home are set. The other fields keep their defaults, so they must not affect
// the result.
TEST_P(AppDataFolderTest, FollowsTheUsersDataHome) {
  StorageEnvironment environment;
  environment.data_home = GetParam().data_home;
  environment.home = GetParam().home;
  EXPECT_EQ(AppDataFolder(environment), GetParam().expected) << GetParam().what;
}

// A trailing slash on the data home is not doubled. A relative data home is ignored as if unset,
// as the XDG base directory rules accept only absolute paths. With nothing known the result is
// empty, not a guessed path.
INSTANTIATE_TEST_SUITE_P(
    Homes, AppDataFolderTest,
    ::testing::Values(AppDataCase{"data home", "/d/share", "/home/u",
                                  "/d/share/billora/"},
                      AppDataCase{"data home with slash", "/d/share/",
                                  "/home/u", "/d/share/billora/"},
                      AppDataCase{"home only", "", "/home/u",
                                  "/home/u/.local/share/billora/"},
                      AppDataCase{"relative data home is ignored", "rel/share",
                                  "/home/u", "/home/u/.local/share/billora/"},
                      AppDataCase{"nothing known", "", "", ""}));

// An empty home falls back to the root folder rather than to an empty string.
TEST(StorageEnvironment, PersonalFolderIsHomeOrTheRoot) {
  StorageEnvironment environment;
  environment.home = "/home/u";
  EXPECT_EQ(PersonalFolderOf(environment), "/home/u/");
  environment.home.clear();
  EXPECT_EQ(PersonalFolderOf(environment), "/");
}

// Restores one environment variable when the test ends.
class ScopedVariable {
 public:
  // The old value is copied into a string before it changes, because the pointer getenv returns
  // may no longer be valid after setenv or unsetenv.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value means the variable must be absent during the test, not set to empty.
    if (value == nullptr) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value, 1);
    }
  }
  // The variable is unset if it did not exist before, so a test never leaves behind a variable it
  // created.
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, which assumes the name outlives the object. Every caller here passes
  // a string literal.
  const char* name_;
  // Empty means the variable was unset before, which is kept apart from a variable set to an empty
  // value.
  std::optional<std::string> old_;
};

// The lower-case "tmp" variable is the one read. The two UTF-8 bytes of the accented letter come
// back as one CP1250 byte.
TEST(StorageEnvironment, ReadsLowerCaseTmpAndConvertsTextsToCp1250) {
  const ScopedVariable tmp("tmp", "/var/tanul\xC3\xB3");  // "tanuló"
  const ScopedVariable data_home("XDG_DATA_HOME", "/d/share");
  const ScopedVariable home("HOME", "/home/u");
  // The program folder is taken from the argument, not from any variable.
  const StorageEnvironment environment =
      ReadStorageEnvironment("/opt/billora/bin");
  EXPECT_EQ(environment.tmp, "/var/tanul\xF3");
  EXPECT_EQ(environment.data_home, "/d/share");
  EXPECT_EQ(environment.home, "/home/u");
  EXPECT_EQ(environment.program_folder, "/opt/billora/bin");
}

// An unset tmp gives no default folder here; choosing a fallback is left to later code.
TEST(StorageEnvironment, UnsetTmpStaysEmpty) {
  const ScopedVariable tmp("tmp", nullptr);
  EXPECT_EQ(ReadStorageEnvironment("/opt").tmp, "");
}

}  // namespace
}  // namespace billora
