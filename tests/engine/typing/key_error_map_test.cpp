// The key and finger attribution of real evaluations of hand-made works
// whose faults are known, against the two comparison etalons: one copied
// line by line with Enter, one flowing text copied without it.

#include "engine/typing/key_error_map.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/measures/evaluation.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "tests/engine/measures/comparison_fixtures.h"

namespace billora {
namespace {

using test::FixtureTextLines;
using test::ReadFixture;

const char kHeader[] = "Kiss Anna 9.A                         2026.12.12 10:00";

std::string U(const char* utf8) { return Utf8ToCp1250(utf8); }

Evaluation Evaluate(const std::vector<std::string>& work_lines,
                    const std::string& etalon_fixture) {
  const std::string work =
      std::string(kHeader) + "\r\n\r\n" + JoinCrLf(work_lines) + "\r\n";
  Evaluation ev = EvaluateStoredWork(work, ReadFixture(etalon_fixture),
                                     StoredEvaluationOptions{});
  EXPECT_TRUE(ev.evaluated.ok()) << ev.evaluated.error();
  return ev;
}

// The keys with errors or struck instead, by name (UTF-8): "errors/struck".
std::map<std::string, std::string> Faulty(const KeyErrorMap& map) {
  std::map<std::string, std::string> out;
  for (int k = 0; k < kKeyboardButtonCount; ++k) {
    const KeyTally& key = map.keys[k];
    if (key.errors == 0 && key.struck_instead == 0) continue;
    out[Cp1250ToUtf8(KeyName(k))] =
        std::to_string(key.errors) + "/" + std::to_string(key.struck_instead);
  }
  return out;
}

std::map<std::string, int> FingerErrors(const KeyErrorMap& map) {
  std::map<std::string, int> out;
  for (int f = 0; f < kFingerCount; ++f) {
    if (map.fingers[f].errors == 0) continue;
    out[std::string(FingerId(static_cast<Finger>(f)))] = map.fingers[f].errors;
  }
  return out;
}

// One fault put into a faultless copy: its line replaced (UTF-8), or a line
// left out or typed twice.
struct FaultCase {
  const char* name;
  const char* etalon;
  int line;              // 0-based text line of the work
  const char* replaced;  // the line's new text; null: see `edit`
  enum { kReplace, kLeaveOut, kTypeTwice } edit;
  std::map<std::string, std::string> keys;  // name: "errors/struck instead"
  std::map<std::string, int> fingers;
  int missing_lines;
  int extra_lines;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class KeyAttribution : public ::testing::TestWithParam<FaultCase> {};

TEST_P(KeyAttribution, ChargesTheKnownKeysAndFingers) {
  const FaultCase& c = GetParam();
  std::vector<std::string> work = FixtureTextLines(c.etalon);
  switch (c.edit) {
    case FaultCase::kReplace:
      work[c.line] = U(c.replaced);
      break;
    case FaultCase::kLeaveOut:
      work.erase(work.begin() + c.line);
      break;
    case FaultCase::kTypeTwice:
      work.insert(work.begin() + c.line, work[c.line]);
      break;
  }
  const KeyErrorMap map = MapKeyErrors(Evaluate(work, c.etalon).tables);
  EXPECT_EQ(Faulty(map), c.keys);
  EXPECT_EQ(FingerErrors(map), c.fingers);
  EXPECT_EQ(map.missing_lines, c.missing_lines);
  EXPECT_EQ(map.extra_lines, c.extra_lines);
  EXPECT_EQ(map.unmapped_faults, 0);
}

constexpr const char* kLines = "etalon_lines.txt";
constexpr const char* kFlowing = "etalon_flowing.txt";

INSTANTIATE_TEST_SUITE_P(
    HandMadeWorks, KeyAttribution,
    ::testing::Values(
        // "ő" typed as "ö": the Ő key failed, the Ö key took its press.
        FaultCase{"OAcuteAsOUmlaut",
                  kLines,
                  4,
                  "Érdemes rövid szakaszokban dolgozni, pihenökkel tagolva.",
                  FaultCase::kReplace,
                  {{"Ő", "1/0"}, {"Ö", "0/1"}},
                  {{"right_little", 1}},
                  0,
                  0},
        // The other way round charges the other key and finger.
        FaultCase{"OUmlautAsOAcute",
                  kLines,
                  6,
                  "mert a versenyen minden elütőtt szó hibapontot jelent.",
                  FaultCase::kReplace,
                  {{"Ö", "1/0"}, {"Ő", "0/1"}},
                  {{"right_ring", 1}},
                  0,
                  0},
        FaultCase{"OAcuteAsOUmlautInAFlowingCopy",
                  kFlowing,
                  0,
                  "A gépírás tanulása türelmet és kitartást kíván, de aki "
                  "naponta legalább fél órát gyakorol, néhány hét alatt "
                  "biztosan halad. A helyes testtartás és a tíz ujjas írás a "
                  "siker alapja, mert így a kéz kevésbé fárad el, és a "
                  "figyelem végig a szövegen marad. Érdemes rövid "
                  "szakaszokban dolgozni, pihenökkel tagolva, hiszen a fáradt "
                  "kéz több hibát ejt.",
                  FaultCase::kReplace,
                  {{"Ő", "1/0"}, {"Ö", "0/1"}},
                  {{"right_little", 1}},
                  0,
                  0},
        // A small letter for a capital: the letter's key was right, the
        // Shift of the other hand was missed.
        FaultCase{"ShiftMissedOnALeftHandKey",
                  kLines,
                  7,
                  "végül a sebesség is nőni fog, ha a mozdulatok már biztosak.",
                  FaultCase::kReplace,
                  {{"jobb Shift", "1/0"}},
                  {{"right_little", 1}},
                  0,
                  0},
        FaultCase{"ShiftMissedOnARightHandKey",
                  kLines,
                  4,
                  "érdemes rövid szakaszokban dolgozni, pihenőkkel tagolva.",
                  FaultCase::kReplace,
                  {{"bal Shift", "1/0"}},
                  {{"left_little", 1}},
                  0,
                  0},
        // A wrong capital with its Shift held is the letter's fault only.
        FaultCase{"WrongCapitalWithShiftHeld",
                  kLines,
                  0,
                  "A gépírás tanulása türelmet és kitartást kíván. Ski naponta",
                  FaultCase::kReplace,
                  {{"A", "1/0"}, {"S", "0/1"}},
                  {{"left_little", 1}},
                  0,
                  0},
        // "fél" left out: each of its keys once, its space was typed.
        FaultCase{"WordLeftOut",
                  kLines,
                  1,
                  "legalább órát gyakorol, néhány hét alatt biztosan halad.",
                  FaultCase::kReplace,
                  {{"F", "1/0"}, {"É", "1/0"}, {"L", "1/0"}},
                  {{"left_index", 1}, {"right_little", 1}, {"right_ring", 1}},
                  0,
                  0},
        FaultCase{"CharactersAddedToAWord",
                  kLines,
                  1,
                  "legalább fél órát gyakorolás, néhány hét alatt biztosan "
                  "halad.",
                  FaultCase::kReplace,
                  {{"Á", "1/0"}, {"S", "1/0"}},
                  {{"left_ring", 1}, {"right_little", 1}},
                  0,
                  0},
        // A garbled word, told apart character by character.
        FaultCase{"GarbledWord",
                  kLines,
                  1,
                  "legalább fél órát gyaokrlo, néhány hét alatt biztosan "
                  "halad.",
                  FaultCase::kReplace,
                  {{"K", "1/1"}, {"L", "1/1"}, {"O", "2/2"}},
                  {{"right_middle", 1}, {"right_ring", 3}},
                  0,
                  0},
        // Whole lines are line faults, not faults of the keys on them.
        FaultCase{"LineTypedTwice",
                  kLines,
                  2,
                  nullptr,
                  FaultCase::kTypeTwice,
                  {},
                  {},
                  0,
                  1},
        FaultCase{"LineLeftOut",
                  kLines,
                  3,
                  nullptr,
                  FaultCase::kLeaveOut,
                  {},
                  {},
                  1,
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

int CountOf(const std::vector<std::string>& lines, const std::string& chars) {
  int n = 0;
  for (const std::string& line : lines) {
    for (const char c : line) n += chars.find(c) != std::string::npos;
  }
  return n;
}

TEST(KeyPresses, AreTheEtalonTextsKeysWithShiftAndEnter) {
  const std::vector<std::string> lines = FixtureTextLines(kLines);
  const KeyErrorMap map = MapKeyErrors(Evaluate(lines, kLines).tables);
  EXPECT_EQ(Faulty(map), (std::map<std::string, std::string>{}));
  EXPECT_EQ(map.keys[kSpaceButton].presses, CountOf(lines, " "));
  EXPECT_EQ(map.keys[25].presses, CountOf(lines, U("aA")));  // A
  EXPECT_EQ(map.keys[23].presses, CountOf(lines, U("őŐ")));  // Ő
  EXPECT_EQ(map.keys[10].presses, CountOf(lines, U("öÖ")));  // Ö
  // Capitals of the left hand ("A" three times, "Aki", "Végül") take the
  // right Shift; "Érdemes" the left one.
  EXPECT_EQ(map.keys[kRightShiftButton].presses, 5);
  EXPECT_EQ(map.keys[kLeftShiftButton].presses, 1);
  // An Enter ends every line but the last.
  EXPECT_EQ(map.keys[kEnterButton].presses, static_cast<int>(lines.size()) - 1);
  // The fingers share out the keys' presses.
  int keys = 0;
  int fingers = 0;
  for (const KeyTally& key : map.keys) keys += key.presses;
  for (const KeyTally& finger : map.fingers) fingers += finger.presses;
  EXPECT_EQ(fingers, keys);
  EXPECT_EQ(map.fingers[static_cast<int>(Finger::kThumb)].presses,
            CountOf(lines, " "));
}

TEST(KeyPresses, FlowingCopyAsksForNoEnter) {
  const std::vector<std::string> paragraphs = FixtureTextLines(kFlowing);
  const KeyErrorMap map = MapKeyErrors(Evaluate(paragraphs, kFlowing).tables);
  EXPECT_EQ(map.keys[kEnterButton].presses, 0);
  EXPECT_EQ(map.keys[kSpaceButton].presses, CountOf(paragraphs, " "));
}

TEST(KeyPresses, HalfTypedLastWordIsNoFault) {
  const std::vector<std::string> paragraphs = FixtureTextLines(kFlowing);
  std::vector<std::string> work = {paragraphs[0].substr(0, 150)};
  ASSERT_NE(work[0].back(), ' ');
  const Evaluation ev = Evaluate(work, kFlowing);
  ASSERT_GT(ev.tables.unfinished_word_length, 0);
  const KeyErrorMap map = MapKeyErrors(ev.tables);
  EXPECT_EQ(Faulty(map), (std::map<std::string, std::string>{}));
  // Only what the work went over was asked for.
  EXPECT_EQ(map.keys[kSpaceButton].presses, CountOf(work, " "));
}

TEST(WeakestKeys, RankByErrorsPerThousandPresses) {
  std::vector<std::string> work = FixtureTextLines(kLines);
  work[1] = U("legalább órát gyakorol, néhány hét alatt biztosan halad.");
  work[4] = U("Érdemes rövid szakaszokban dolgozni, pihenökkel tagolva.");
  work[7] = U("végül a sebesség is nőni fog, ha a mozdulatok már biztosak.");
  const KeyErrorMap map = MapKeyErrors(Evaluate(work, kLines).tables);
  // Ő: 1 of 2 presses; F: 1 of 5; the right Shift: 1 of 5; É: 1 of 13;
  // L: 1 of 21.
  EXPECT_DOUBLE_EQ(ErrorsPerMille(map.keys[23]), 500.0);
  EXPECT_DOUBLE_EQ(ErrorsPerMille(map.keys[28]), 200.0);
  EXPECT_EQ(WeakestKeys(map, 10),
            (std::vector<int>{23, 28, kRightShiftButton, kEacuteButton, 33}));
  EXPECT_EQ(WeakestKeys(map, 2), (std::vector<int>{23, 28}));

  KeyErrorMap period = map;
  AddKeyErrors(period, map);
  EXPECT_EQ(period.keys[23].presses, 4);
  EXPECT_EQ(period.fingers[static_cast<int>(Finger::kRightLittle)].errors,
            2 * map.fingers[static_cast<int>(Finger::kRightLittle)].errors);
  EXPECT_DOUBLE_EQ(ErrorsPerMille(period.keys[23]), 500.0);
}

TEST(WeakestKeys, KeyNeverAskedForCountsAsAskedOnce) {
  KeyTally tally;
  tally.errors = 2;
  EXPECT_DOUBLE_EQ(ErrorsPerMille(tally), 2000.0);
  tally.errors = 0;
  EXPECT_DOUBLE_EQ(ErrorsPerMille(tally), 0.0);
}

}  // namespace
}  // namespace billora
