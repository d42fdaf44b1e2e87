// The evaluation command's decisions: gate, refusals, availability, texts.

#include "engine/measures/evaluation_rules.h"

#include <gtest/gtest.h>

#include "engine/measures/evaluation_messages.h"

namespace billora {
namespace {

// Each test starts from this input, which the gate lets through, and changes only the fields it is
// about.
EvaluationGateInput Ready() {
  EvaluationGateInput input;
  input.etalon_chosen = true;
  input.work_path = "/data/DOLGOZAT/9A/KissAnna/munka.rtf";
  input.etalon_path = "/data/ETALON/gyak.txt";
  return input;
}

TEST(EvaluationRules, ReadyCommandEvaluates) {
  EXPECT_EQ(CheckEvaluationGate(Ready()), EvaluationGate::kEvaluate);
}

// The timed-writing refusal wins over the other failures. With the timed writing off, the same
// input falls back to not ready.
TEST(EvaluationRules, DisabledCommandInATimedWritingIsRefusedFirst) {
  EvaluationGateInput input = Ready();
  input.timed_writing = true;
  input.command_enabled = false;
  input.etalon_chosen = false;
  EXPECT_EQ(CheckEvaluationGate(input), EvaluationGate::kTimedWritingTooEarly);
  input.timed_writing = false;
  EXPECT_EQ(CheckEvaluationGate(input), EvaluationGate::kNotReady);
}

TEST(EvaluationRules, NoEtalonIsNotReady) {
  EvaluationGateInput input = Ready();
  input.etalon_chosen = false;
  EXPECT_EQ(CheckEvaluationGate(input), EvaluationGate::kNotReady);
}

TEST(EvaluationRules, StoredWorkThatIsTheEtalonIsRefusedOutsideTeacherMode) {
  EvaluationGateInput input = Ready();
  input.stored_work = true;
  // The two paths differ only by a "./" segment, and the gate still reports them as the same file.
  input.work_path = "/data/ETALON/./gyak.txt";
  EXPECT_EQ(CheckEvaluationGate(input), EvaluationGate::kSameFile);
  input.teacher_mode = true;
  EXPECT_EQ(CheckEvaluationGate(input), EvaluationGate::kEvaluate);
  input.teacher_mode = false;
  input.stored_work = false;  // a fresh work is never a file
  EXPECT_EQ(CheckEvaluationGate(input), EvaluationGate::kEvaluate);
}

// 29 keystrokes get the too-few-keystrokes message and 30 get the no-access one, so the limit lies
// between them.
TEST(EvaluationRules, TooEarlyRefusalKeepsThirtyCharactersAsWork) {
  EXPECT_EQ(TooEarlyRefusalText(29), kTooFewKeystrokesMessage);
  EXPECT_EQ(TooEarlyRefusalText(30), kNoAccessMessage);
}

TEST(EvaluationRules, OnlyStoredWorksAndTeachersEvaluateAgain) {
  EXPECT_FALSE(StaysAvailableAfterEvaluation(false, false));
  EXPECT_TRUE(StaysAvailableAfterEvaluation(true, false));
  EXPECT_TRUE(StaysAvailableAfterEvaluation(false, true));
}

// With the first argument true, the result follows the second; with both false it is true.
TEST(EvaluationRules, UnchangedStoredWorkIsNotSavedAgain) {
  EXPECT_TRUE(FinishesWork(false, false));
  EXPECT_TRUE(FinishesWork(true, true));
  EXPECT_FALSE(FinishesWork(true, false));
}

// A default header counts -1 lines and a title line counts 1. The header-lines form counts as many
// lines as its list holds, 3 here.
TEST(EvaluationRules, HeaderLinesOfEachForm) {
  EvaluationHeader header;
  EXPECT_EQ(HeaderLineCount(header), -1);
  header.form = HeaderForm::kTitleLine;
  EXPECT_EQ(HeaderLineCount(header), 1);
  header.form = HeaderForm::kHeaderLines;
  header.header_lines = {"Kiss Anna", "Isk:_Petofi",
                         "Dolgozat befejezve: 10:00"};
  EXPECT_EQ(HeaderLineCount(header), 3);
}

// FileNameOf keeps what follows the last backslash or slash, or the whole bare name. SamePath
// treats the two separators alike.
TEST(EvaluationRules, TextsAndPathParts) {
  EXPECT_EQ(StoredWorkStatus(1240, 3, 940), "   1240 - 3 - 940");
  EXPECT_EQ(FileNameOf("C:\\DOLGOZAT\\munka.rtf"), "munka.rtf");
  EXPECT_EQ(FileNameOf("/tmp/Temp.RTF"), "Temp.RTF");
  EXPECT_EQ(FileNameOf("Temp.RTF"), "Temp.RTF");
  EXPECT_TRUE(SamePath("C:\\ETALON\\a.txt", "C:/ETALON/a.txt"));
  EXPECT_FALSE(SamePath("/a/b.txt", "/a/c.txt"));
}

}  // namespace
}  // namespace billora
