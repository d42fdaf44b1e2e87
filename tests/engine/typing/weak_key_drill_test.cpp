// Drills for weak keys drawn from a pool of the repository's real etalons:
// the sample etalon and the comparison etalons.

#include "engine/typing/weak_key_drill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/measures/evaluation.h"
#include "engine/records/etalon_analysis.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "engine/typing/key_error_map.h"

namespace billora {
namespace {

std::string U(const char* utf8) { return Utf8ToCp1250(utf8); }

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return NormalizeLineEnds(DecodeTextFile(content.str()));
}

const std::filesystem::path kData = BILLORA_TEST_DATA;

std::string SampleEtalon() {
  return ReadText(kData / "../../samples/etalon.txt");
}

// The sample etalon and every etalon of the comparison fixtures, in name
// order.
const DrillPool& Pool() {
  static const DrillPool pool = [] {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry :
         std::filesystem::directory_iterator(kData / "comparison")) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("etalon_") || name.ends_with(".etalon.txt")) {
        paths.push_back(entry.path());
      }
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> texts{SampleEtalon()};
    for (const auto& path : paths) texts.push_back(ReadText(path));
    return MakeDrillPool(texts);
  }();
  return pool;
}

// The key of a character on the Hungarian layout.
int KeyOf(const char* utf8) {
  const std::string c = U(utf8);
  return LayoutKeyStrokeFor(static_cast<unsigned char>(c[0]))->button;
}

TEST(WeakKeyDrill, TextWordsAreLetterTokensWithoutTheirPunctuation) {
  EXPECT_EQ(TextWords(U("A kis falu szélén, (Zsófi) 1956-ban »ő« -- 3.\r\n"
                        "kis-nagy őrzi.")),
            (std::vector<std::string>{U("A"), U("kis"), U("falu"), U("szélén"),
                                      U("Zsófi"), U("ő"), U("őrzi")}));
}

TEST(WeakKeyDrill, PoolHoldsDistinctWordsAndLeavesSeriesAndDrillsOut) {
  const DrillPool pool =
      MakeDrillPool({U("Ősszel a falu, a falu\r\nés ősszel"),
                     U("1. Feladatsor, az alaptartás\r\n\r\n1.1\r\nasdf jklé"),
                     U("Gyakorló szöveg: Ő\r\n\r\n*őrzi őrzi")});
  EXPECT_EQ(pool.words, (std::vector<std::string>{U("Ősszel"), U("falu"),
                                                  U("és"), U("ősszel")}));
  // Of the first text only: 31 characters, the line end one of them.
  EXPECT_EQ(pool.ordinary.characters, 31);
  EXPECT_EQ(pool.ordinary.keys[kEnterButton], 1);
  EXPECT_EQ(pool.ordinary.keys[KeyOf("ő")], 2);
  // Right-hand "Ő" takes the left Shift.
  EXPECT_EQ(pool.ordinary.keys[kLeftShiftButton], 1);
}

struct DrillCase {
  const char* name;
  std::vector<const char*> keys;  // characters (UTF-8) or "" for a button
  std::vector<int> buttons;
};

std::vector<int> Buttons(const DrillCase& c) {
  std::vector<int> out;
  for (const char* key : c.keys) out.push_back(KeyOf(key));
  out.insert(out.end(), c.buttons.begin(), c.buttons.end());
  return out;
}

class WeakKeyDrillCases : public testing::TestWithParam<DrillCase> {};

// Only words of the pool, in lines of the width, the keystrokes asked for,
// every covered key at least kDrillShareFactor times as frequent as in the
// pool's texts (the space bar kDrillSpaceFactor; counted here again from
// the text), and an etalon whose analysis finds the body as its text to
// copy, with Enter at every line.
TEST_P(WeakKeyDrillCases, DrillKeepsItsPromises) {
  const std::vector<int> keys = Buttons(GetParam());
  const DrillPool& pool = Pool();
  double together = 0;
  for (const int key : keys) together += KeyShare(pool.ordinary, key);
  ASSERT_LE(together, kDrillFactorReach);
  const WeakKeyDrill drill = MakeWeakKeyDrill(keys, pool);
  EXPECT_EQ(drill.covered, keys);
  EXPECT_TRUE(drill.not_covered.empty());
  EXPECT_TRUE(drill.below_factor.empty());
  ASSERT_FALSE(drill.lines.empty());

  const std::set<std::string> pool_words(pool.words.begin(), pool.words.end());
  const bool enter = std::count(keys.begin(), keys.end(), kEnterButton) > 0;
  const std::size_t width = enter ? kTypingWidth / 3 : kTypingWidth;
  for (const std::string& line : drill.lines) {
    EXPECT_LE(line.size(), width) << line;
    for (const std::string& word : TextWords(line)) {
      EXPECT_TRUE(pool_words.contains(word)) << word;
    }
    EXPECT_EQ(TextWords(line).size(),
              static_cast<std::size_t>(
                  std::count(line.begin(), line.end(), ' ') + 1));
  }
  EXPECT_GE(drill.keystrokes, kDefaultDrillKeystrokes);
  EXPECT_LT(drill.keystrokes, kDefaultDrillKeystrokes + 2 * kTypingWidth);

  const KeyPresses in_drill = CountKeyPresses(JoinCrLf(drill.lines));
  ASSERT_EQ(drill.shares.size(), keys.size());
  for (const DrillKeyShare& share : drill.shares) {
    const double expected = KeyShare(in_drill, share.button);
    EXPECT_DOUBLE_EQ(share.drill_share, expected);
    EXPECT_DOUBLE_EQ(share.pool_share, KeyShare(pool.ordinary, share.button));
    EXPECT_GE(expected, DrillFactorFor(share.button) * share.pool_share)
        << Cp1250ToUtf8(KeyName(share.button));
  }

  const EtalonAnalysis etalon = AnalyseEtalon(drill.text, EtalonSettings{});
  EXPECT_FALSE(etalon.scan.TaskSeriesCandidate());
  EXPECT_EQ(etalon.text_start_line, 3);
  EXPECT_EQ(etalon.start_mark_line, 3);
  EXPECT_FALSE(etalon.start_mark_inserted);
  EXPECT_TRUE(etalon.uses_enter);
  EXPECT_EQ(etalon.copies_added, 0);
  EXPECT_TRUE(etalon.lines_fit);
  EXPECT_TRUE(etalon.scan.display_lines[0].starts_with(
      std::string(kDrillTitle) + ": " + KeyName(keys[0])));
  EXPECT_EQ(std::vector<std::string>(etalon.line_table.begin() + 2,
                                     etalon.line_table.end()),
            drill.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WeakKeyDrillCases,
    testing::Values(
        DrillCase{"OneRareKey", {"ő"}, {}},
        DrillCase{"KeysOftenSwapped", {"ö", "ő", "ü", "ű"}, {}},
        DrillCase{"LeftShiftTrainsRightHandCapitals", {}, {kLeftShiftButton}},
        DrillCase{"SpaceBarTakesShortWords", {"z"}, {kSpaceButton}},
        DrillCase{"EnterHalvesTheLines", {"k"}, {kEnterButton}},
        DrillCase{
            "TenKeys", {"ő", "ö", "í", "ú", "ü", "ó", "y", "z", "j", "h"}, {}}),
    [](const testing::TestParamInfo<DrillCase>& info) {
      return std::string(info.param.name);
    });

// A quarter of the pool's text: each key still comes more often than in
// the pool, and those that could not double are named.
TEST(WeakKeyDrill, FrequentKeysTogetherAreRaisedAndReported) {
  const std::vector<int> keys{KeyOf("e"), KeyOf("a"), KeyOf("t"), KeyOf("l")};
  const WeakKeyDrill drill = MakeWeakKeyDrill(keys, Pool());
  EXPECT_EQ(drill.covered, keys);
  EXPECT_FALSE(drill.below_factor.empty());
  for (const DrillKeyShare& share : drill.shares) {
    EXPECT_GT(share.drill_share, 1.3 * share.pool_share)
        << Cp1250ToUtf8(KeyName(share.button));
    const bool below = std::count(drill.below_factor.begin(),
                                  drill.below_factor.end(), share.button) > 0;
    EXPECT_EQ(below, share.drill_share <
                         DrillFactorFor(share.button) * share.pool_share);
  }
}

TEST(WeakKeyDrill, OneSeedOneText) {
  const std::vector<int> keys{KeyOf("ő"), KeyOf("z"), kLeftShiftButton};
  const WeakKeyDrill first = MakeWeakKeyDrill(keys, Pool());
  EXPECT_EQ(MakeWeakKeyDrill(keys, Pool()).text, first.text);
  DrillOptions other;
  other.seed = kDefaultDrillSeed + 1;
  const WeakKeyDrill second = MakeWeakKeyDrill(keys, Pool(), other);
  EXPECT_NE(second.text, first.text);
  EXPECT_TRUE(second.below_factor.empty());
}

// Words have no digits nor punctuation, nor a Tab: those keys are listed
// as not covered, and the rest is drilled all the same.
TEST(WeakKeyDrill, KeysWithoutWordsAreReported) {
  const std::vector<int> keys{KeyOf("5"), KeyOf("ő"),   KeyOf(","),
                              kTabButton, kFocusButton, -1};
  const WeakKeyDrill drill = MakeWeakKeyDrill(keys, Pool());
  EXPECT_EQ(drill.covered, std::vector<int>{KeyOf("ő")});
  EXPECT_EQ(drill.not_covered,
            (std::vector<int>{KeyOf("5"), KeyOf(","), kTabButton}));
  EXPECT_FALSE(drill.lines.empty());

  const WeakKeyDrill none = MakeWeakKeyDrill({KeyOf("5"), kTabButton}, Pool());
  EXPECT_TRUE(none.covered.empty());
  EXPECT_TRUE(none.lines.empty());
  EXPECT_TRUE(none.text.empty());
  EXPECT_EQ(MakeWeakKeyDrill({KeyOf("ő")}, DrillPool{}).not_covered,
            std::vector<int>{KeyOf("ő")});
  // Long words only: nothing trains the space bar.
  const DrillPool long_words = MakeDrillPool({U("szőlőben kőműves őrzi")});
  const WeakKeyDrill no_space =
      MakeWeakKeyDrill({kSpaceButton, KeyOf("ő")}, long_words);
  EXPECT_EQ(no_space.not_covered, std::vector<int>{kSpaceButton});
  EXPECT_EQ(no_space.covered, std::vector<int>{KeyOf("ő")});
}

TEST(WeakKeyDrill, ShortTotalsAndNarrowWidths) {
  DrillOptions options;
  options.keystrokes = 40;
  options.width = 20;
  const WeakKeyDrill drill = MakeWeakKeyDrill({KeyOf("ő")}, Pool(), options);
  ASSERT_FALSE(drill.lines.empty());
  for (const std::string& line : drill.lines) EXPECT_LE(line.size(), 20u);
  EXPECT_GE(drill.keystrokes, 40);
  EXPECT_LT(drill.keystrokes, 40 + 21);
}

std::string WorkOf(const std::vector<std::string>& lines) {
  return "Kiss Anna 9.A                         2026.12.14 10:00\r\n\r\n" +
         JoinCrLf(lines) + "\r\n";
}

// The drill is evaluated as any etalon: copied exactly it has no error, and
// one wrong letter is one error.
TEST(WeakKeyDrill, EvaluatesLikeAnyEtalon) {
  const WeakKeyDrill drill =
      MakeWeakKeyDrill({KeyOf("ő"), KeyOf("ö"), kLeftShiftButton}, Pool());
  const Evaluation exact =
      EvaluateStoredWork(WorkOf(drill.lines), drill.text, {});
  ASSERT_TRUE(exact.evaluated.ok()) << exact.evaluated.error();
  EXPECT_EQ(exact.tables.total_errors, 0);

  std::vector<std::string> typo = drill.lines;
  typo[1][0] = typo[1][0] == 'x' ? 'y' : 'x';
  const Evaluation one = EvaluateStoredWork(WorkOf(typo), drill.text, {});
  ASSERT_TRUE(one.evaluated.ok()) << one.evaluated.error();
  EXPECT_EQ(one.tables.total_errors, 1);
}

// The sample work's weakest keys, drilled from the pool.
TEST(WeakKeyDrill, SampleWorksWeakKeys) {
  const Evaluation ev = EvaluateStoredWork(
      ReadText(kData / "../../samples/work.txt"), SampleEtalon(), {});
  ASSERT_TRUE(ev.evaluated.ok()) << ev.evaluated.error();
  const std::vector<int> weak =
      WeakestKeys(MapKeyErrors(ev.tables), kDrillKeysMax);
  ASSERT_FALSE(weak.empty());
  const WeakKeyDrill drill = MakeWeakKeyDrill(weak, Pool());
  EXPECT_EQ(drill.covered.size() + drill.not_covered.size(), weak.size());
  EXPECT_TRUE(drill.below_factor.empty());
  std::string shares;
  for (const DrillKeyShare& share : drill.shares) {
    shares += Cp1250ToUtf8(KeyName(share.button)) + " " +
              std::to_string(share.pool_share * 100) + "% -> " +
              std::to_string(share.drill_share * 100) + "%\n";
  }
  RecordProperty("shares", shares);
  RecordProperty("drill", Cp1250ToUtf8(drill.text));
}

TEST(WeakKeyDrill, FileNamesSpellTheKeysInAscii) {
  EXPECT_EQ(
      DrillFileName({KeyOf("ő"), KeyOf("ö"), kLeftShiftButton, kSpaceButton,
                     KeyOf(","), KeyOf("z")}),
      "Gyakorlo_o3_o2_balShift_szokoz_k" + std::to_string(KeyOf(",")) + ".txt");
  EXPECT_EQ(DrillFileName({KeyOf("é"), KeyOf("é"), kEnterButton}),
            "Gyakorlo_e1_Enter.txt");
  EXPECT_EQ(DrillFileName({}), "Gyakorlo.txt");
}

}  // namespace
}  // namespace billora
