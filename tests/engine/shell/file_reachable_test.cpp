/*
 * Drives CheckFileReachable with two injected callbacks, so no test sleeps or shows a dialog.
 * CountingPause records each wait in milliseconds and can create a file during a chosen wait.
 * ScriptedAnswers records each retry question and answers it from a list. The expectations fix the
 * protocol: a readable file passes with no wait and no question; otherwise three attempts are made
 * with a 100 ms pause between them, then the user is asked, and each Yes buys three more attempts.
 * An empty path passes, a folder fails, and a null question callback gives up after the first
 * round.
 */
#include "engine/shell/file_reachable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/text/cp1250.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

// Counts the waits instead of sleeping; can run an action at a given wait.
struct CountingPause {
  std::vector<int> waits;
  int act_at = -1;
  std::function<void()> action;
  PauseFunction Function() {
    return [this](int ms) {
      waits.push_back(ms);
      // waits.size() is the 1-based number of the wait just recorded, so act_at = 2 runs the
      // action during the second pause, just before the third attempt; the default -1 never
      // matches.
      if (static_cast<int>(waits.size()) == act_at && action) action();
    };
  }
};

// Answers the retry question from a script; No once the script is used up.
struct ScriptedAnswers {
  std::vector<bool> script;
  std::vector<ShellMessage> asked;
  AskFunction Function() {
    return [this](const ShellMessage& question) {
      asked.push_back(question);
      // The n-th question gets script[n-1]; once the questions outnumber the script, the
      // short-circuit gives false, e.g. with script {true, true} the third question is answered
      // No.
      return asked.size() <= script.size() && script[asked.size() - 1];
    };
  }
};

TEST(CheckFileReachable, ExistingFileIsReachableAtOnce) {
  test::ScratchFolder scratch;
  scratch.Write("a.rtf", "{\\rtf1}");
  CountingPause pause;
  ScriptedAnswers answers;
  EXPECT_TRUE(CheckFileReachable(scratch.Text() + "a.rtf", answers.Function(),
                                 pause.Function()));
  EXPECT_TRUE(pause.waits.empty());
  EXPECT_TRUE(answers.asked.empty());
}

TEST(CheckFileReachable, EmptyPathCountsAsReachable) {
  CountingPause pause;
  ScriptedAnswers answers;
  EXPECT_TRUE(CheckFileReachable("", answers.Function(), pause.Function()));
  EXPECT_TRUE(answers.asked.empty());
}

TEST(CheckFileReachable, ThreeAttemptsThenNoGivesUp) {
  test::ScratchFolder scratch;
  const std::string path = scratch.Text() + "hi\xE1nyzik.rtf";
  CountingPause pause;
  ScriptedAnswers answers;
  EXPECT_FALSE(CheckFileReachable(path, answers.Function(), pause.Function()));
  // Three attempts need only two pauses between them; no pause follows the last failed attempt
  // before the question.
  EXPECT_EQ(pause.waits, (std::vector<int>{100, 100}));
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].kind, MessageKind::kInformation);
  // The question is the path, then CR LF, then the CP1250 message, compared byte for byte.
  EXPECT_EQ(answers.asked[0].text,
            path + Utf8ToCp1250("\r\nnem elérhető. Újabb próbálkozás?"));
}

TEST(CheckFileReachable, EachYesStartsThreeFreshAttempts) {
  test::ScratchFolder scratch;
  CountingPause pause;
  ScriptedAnswers answers;
  answers.script = {true, true};
  EXPECT_FALSE(CheckFileReachable(scratch.Text() + "x.rtf", answers.Function(),
                                  pause.Function()));
  // Two Yes answers and a final No make three questions and three rounds of two pauses each, 3 × 2
  // = 6 waits.
  EXPECT_EQ(answers.asked.size(), 3u);
  EXPECT_EQ(pause.waits.size(), 6u);
}

TEST(CheckFileReachable, FileAppearingBeforeTheThirdAttemptIsTaken) {
  test::ScratchFolder scratch;
  CountingPause pause;
  pause.act_at = 2;
  pause.action = [&scratch] { scratch.Write("late.rtf", "x"); };
  ScriptedAnswers answers;
  EXPECT_TRUE(CheckFileReachable(scratch.Text() + "late.rtf",
                                 answers.Function(), pause.Function()));
  // The file appears during the second pause, so the third attempt finds it and nothing more is
  // waited for or asked.
  EXPECT_EQ(pause.waits.size(), 2u);
  EXPECT_TRUE(answers.asked.empty());
}

TEST(CheckFileReachable, FileAppearingAfterYesIsTaken) {
  test::ScratchFolder scratch;
  CountingPause pause;
  ScriptedAnswers answers;
  answers.script = {true};
  const std::string path = scratch.Text() + "later.rtf";
  AskFunction ask = [&](const ShellMessage& question) {
    scratch.Write("later.rtf", "x");
    return answers.Function()(question);
  };
  EXPECT_TRUE(CheckFileReachable(path, ask, pause.Function()));
  EXPECT_EQ(answers.asked.size(), 1u);
  // The file is written while the question is asked; the Yes starts a fresh round whose first
  // attempt succeeds, so only the first round's two pauses are counted.
  EXPECT_EQ(pause.waits.size(), 2u);
}

TEST(CheckFileReachable, FolderIsNotAReadableFile) {
  test::ScratchFolder scratch;
  CountingPause pause;
  ScriptedAnswers answers;
  EXPECT_FALSE(
      CheckFileReachable(scratch.Text(), answers.Function(), pause.Function()));
  EXPECT_EQ(answers.asked.size(), 1u);
}

TEST(CheckFileReachable, WithoutAQuestionTheCheckGivesUp) {
  test::ScratchFolder scratch;
  CountingPause pause;
  EXPECT_FALSE(
      CheckFileReachable(scratch.Text() + "x.rtf", nullptr, pause.Function()));
  // A null ask callback counts as No: one round of two pauses, then false.
  EXPECT_EQ(pause.waits.size(), 2u);
}

}  // namespace
}  // namespace billora
