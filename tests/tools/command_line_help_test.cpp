// Every command-line program answers --help the same way: its usage on
// standard output, nothing on standard error, exit 0, so that
// "billora-x --help | less" works and a script can tell help from an error.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/run_process.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

struct HelpCase {
  const char* program;
  const char* path;
  const char* flag;
};

void PrintTo(const HelpCase& c, std::ostream* os) {
  *os << c.program << " " << c.flag;
}

class CommandLineHelp : public ::testing::TestWithParam<HelpCase> {};

TEST_P(CommandLineHelp, PrintsTheUsageOnStandardOutputAndSucceeds) {
  const HelpCase& c = GetParam();
  test::ScratchFolder scratch("billora-help");
  const test::ProcessResult result =
      test::RunProcess(c.path, {c.flag}, scratch.path());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find("usage: " + std::string(c.program)),
            std::string::npos)
      << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    EveryTool, CommandLineHelp,
    ::testing::Values(HelpCase{"billora-eval", BILLORA_EVAL_BIN, "--help"},
                      HelpCase{"billora-text", BILLORA_TEXT_BIN, "--help"},
                      HelpCase{"billora-text", BILLORA_TEXT_BIN, "-h"},
                      HelpCase{"billora-station", BILLORA_STATION_BIN,
                               "--help"},
                      HelpCase{"billora-station", BILLORA_STATION_BIN, "-h"},
                      HelpCase{"billora-pack", BILLORA_PACK_BIN, "--help"},
                      HelpCase{"billora-pack", BILLORA_PACK_BIN, "-h"},
                      HelpCase{"billora-server", BILLORA_SERVER_BIN, "--help"}),
    [](const ::testing::TestParamInfo<HelpCase>& info) {
      std::string name = std::string(info.param.program) +
                         (info.param.flag[1] == '-' ? "_long" : "_short");
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

// A usage error stays an error: the usage goes to standard error with
// exit 2, so that a script's mistake is not taken for success.
TEST(CommandLineHelp, AnUnknownOptionIsStillAnError) {
  test::ScratchFolder scratch("billora-help");
  for (const char* path : {BILLORA_STATION_BIN, BILLORA_PACK_BIN}) {
    const test::ProcessResult result =
        test::RunProcess(path, {"--no-such-option"}, scratch.path());
    EXPECT_EQ(result.exit_code, 2) << path;
    EXPECT_EQ(result.out, "") << path;
    EXPECT_NE(result.err.find("usage:"), std::string::npos) << path;
  }
}

}  // namespace
}  // namespace billora
