// billora-text's command line: its help, and one line with exit 2 for every
// input it cannot use, before any word processor is started.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_process.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

TEST(BilloraText, HelpGoesToStandardOutput) {
  test::ScratchFolder scratch("billora-text-help");
  const test::ProcessResult result =
      test::RunProcess(BILLORA_TEXT_BIN, {"--help"}, scratch.path());
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
  // rfind with start position 0 can only match at the very beginning, so this returns 0 just when
  // the usage line opens the output. Anywhere else it gives npos.
  EXPECT_EQ(result.out.rfind("usage: billora-text statistics FILE\n", 0), 0u)
      << result.out;
}

TEST(BilloraText, BadInputIsOneLineAndExitTwo) {
  test::ScratchFolder scratch("billora-text-errors");
  // The scratch folder starts empty and nothing creates this file, so every case that gets as far
  // as opening it finds it missing.
  const std::string missing = (scratch.path() / "nincs.txt").string();
  // The --per-line bounds are tried at 4 and 31, one step outside 5 to 30. The case "5x" shows
  // that trailing characters after a number are refused too.
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{}, "no tool named"},
      {{"szotag", missing}, "unknown tool: szotag"},
      {{"syllables"}, "no file"},
      {{"syllables", "--per-line", "4", missing}, "from 5 to 30"},
      {{"syllables", "--per-line", "31", missing}, "from 5 to 30"},
      {{"syllables", "--per-line", "5x", missing}, "from 5 to 30"},
      {{"keystrokes", "--per-line", "5", missing}, "unknown option"},
      {{"statistics", missing, missing}, "more than one file"},
      {{"statistics", missing}, "nincs.txt"},
  };
  for (const auto& c : cases) {
    const test::ProcessResult result =
        test::RunProcess(BILLORA_TEXT_BIN, c.args, scratch.path());
    EXPECT_EQ(result.exit_code, 2) << c.says;
    EXPECT_EQ(result.out, "") << c.says;
    ASSERT_FALSE(result.err.empty()) << c.says;
    // The first newline must be the last character: exactly one line, newline-terminated. With no
    // newline, npos never equals size-1.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace billora
