// The deploy guide and the files it installs tell the same story: what the
// unit names as its documentation is installed, and the backup times and
// retention the guide gives are the units' own.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/whole_file.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

const fs::path kDeploy =
    fs::path(BILLORA_SAMPLE_CONTENT).parent_path() / "deploy";

std::string Deploy(const char* name) {
  const std::string text = test::ReadWholeFile(kDeploy / name);
  EXPECT_FALSE(text.empty()) << name;
  return text;
}

// The guide without its line breaks, so that a phrase may span two lines.
std::string Guide() {
  return std::regex_replace(Deploy("README.md"), std::regex("\\s+"), " ");
}

TEST(DeployFiles, TheUnitsDocumentationIsInstalledByTheGuide) {
  const std::string unit = Deploy("billora-server.service");
  const std::string guide = Guide();
  const std::regex documentation("\nDocumentation=file://(\\S+)");
  int named = 0;
  for (auto it = std::sregex_iterator(unit.begin(), unit.end(), documentation);
       it != std::sregex_iterator(); ++it, ++named) {
    const std::string path = (*it)[1].str();
    EXPECT_TRUE(std::regex_search(
        guide, std::regex("install -m 0644 \\S+ " +
                          std::regex_replace(path, std::regex("[.]"), "\\.") +
                          "(\\s|$)")))
        << path << " is not installed by the guide";
  }
  EXPECT_GT(named, 0);
}

TEST(DeployFiles, TheGuideGivesTheBackupTimesAndRetentionOfTheUnits) {
  const std::string timer = Deploy("billora-backup.timer");
  const std::string service = Deploy("billora-backup.service");
  const std::string guide = Guide();
  std::smatch match;
  ASSERT_TRUE(std::regex_search(
      timer, match, std::regex("\nOnCalendar=\\*-\\*-\\* (\\d\\d:\\d\\d):00")));
  EXPECT_NE(guide.find("every night at " + match[1].str()), std::string::npos)
      << match[1];
  ASSERT_TRUE(std::regex_search(timer, match,
                                std::regex("\nRandomizedDelaySec=(\\d+)min")));
  EXPECT_NE(guide.find("up to " + match[1].str() + " minutes later"),
            std::string::npos)
      << match[1];
  // find's -mtime counts whole days (+14 keeps 15); minutes are exact.
  ASSERT_TRUE(std::regex_search(service, match, std::regex("-mmin \\+(\\d+)")))
      << "the backup service removes old copies by their age in minutes";
  const int minutes = std::stoi(match[1].str());
  ASSERT_EQ(minutes % (24 * 60), 0);
  EXPECT_NE(guide.find("removes copies older than " +
                       std::to_string(minutes / (24 * 60)) + " days"),
            std::string::npos);
}

}  // namespace
}  // namespace billora
