// billora-eval as a user runs it: the real executable on real files.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/cp1250.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/mini_json.h"

namespace billora {
namespace {

namespace fs = std::filesystem;
using test::JsonReader;
using test::JsonValue;
using test::ProcessResult;

// The reference text: three lines, each ended by a newline, so the work's row count and line ends
// can match it exactly.
constexpr const char* kEtalon =
    "A kis falu szélén, a domb lábánál állt egy régi vízimalom.\n"
    "Kerekét évtizedek óta nem hajtotta a patak, mégis minden reggel\n"
    "odajártak a gyerekek, hogy megnézzék a mohás lapátokat.\n";
// Differs from kEtalon in exactly two places: "vizimalom" on the first line and "megnézék" on the
// third. Line count and line ends are the same, so the two faults land on two different rows.
constexpr const char* kWorkWithTypos =
    "A kis falu szélén, a domb lábánál állt egy régi vizimalom.\n"
    "Kerekét évtizedek óta nem hajtotta a patak, mégis minden reggel\n"
    "odajártak a gyerekek, hogy megnézék a mohás lapátokat.\n";

// Each test gets its own scratch folder. Write puts input files there, and Run starts the real
// executable with a subfolder as its working directory, so anything it writes relative to its
// current folder stays inside the scratch area.
class BilloraEvalFixture : public testing::Test {
 protected:
  // Binary mode writes the bytes unchanged, with no newline translation; later tests rely on this
  // for CP1250 bytes, CR line ends and an embedded NUL. The temporary stream is closed at the end
  // of the statement, so the file is complete before the path is returned.
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // create_directories does nothing when the folder already exists, so several Run calls in one
  // test share the same working folder.
  ProcessResult Run(const std::vector<std::string>& args) {
    const fs::path scratch = dir_ / "run";
    fs::create_directories(scratch);
    return test::RunProcess(BILLORA_EVAL_BIN, args, scratch);
  }

  // Runs with --format json and parses the output.
  JsonValue RunJson(std::vector<std::string> args) {
    // The options go before the file names. args is taken by value, so the caller's vector is not
    // changed.
    args.insert(args.begin(), {"--format", "json"});
    const ProcessResult result = Run(args);
    // EXPECT rather than ASSERT, because ASSERT cannot return a value here. On failure the problem
    // is reported and an empty JsonValue is returned, so the caller's own checks still run.
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::optional<JsonValue> json = JsonReader::Parse(result.out);
    EXPECT_TRUE(json.has_value()) << result.out;
    return json.value_or(JsonValue{});
  }

  // scratch_ must stay declared before dir_: members are initialised in declaration order, and
  // dir_ is bound to scratch_.path().
  test::ScratchFolder scratch_{"billora-eval-test"};
  const fs::path& dir_ = scratch_.path();
};

using BilloraEval = BilloraEvalFixture;

// Checks the tool's error contract: exit code 2, empty stdout, and stderr exactly one line. The
// first '\n' must be the last byte. For "bad\n", find gives 3 == size-1. For "a\nb\n", find gives
// 1 but size-1 is 3. With no newline at all, find gives npos. The ASSERT stops the test before
// size()-1 would wrap around on an empty string.
void ExpectOneLineError(const ProcessResult& result, const std::string& part) {
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.out, "");
  ASSERT_FALSE(result.err.empty());
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_NE(result.err.find(part), std::string::npos) << result.err;
}

// name becomes the test's suffix through the name generator below, so it must be unique and
// contain only letters, digits and underscores.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;  // "W" and "E" stand for valid files
  const char* message_part;
};

// Gives gtest a readable description of a failing parameter instead of a byte dump of the struct.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

// Reuses the fixture's Write and Run, and adds a UsageCase parameter to each instance.
class BilloraEvalUsage : public BilloraEvalFixture,
                         public testing::WithParamInterface<UsageCase> {};

// Fresh valid files are written for every case, so the only thing wrong in each command line is
// the option or file count under test.
TEST_P(BilloraEvalUsage, BadCommandLineExitsTwoWithOneLine) {
  const std::string work = Write("work.txt", kWorkWithTypos);
  const std::string etalon = Write("etalon.txt", kEtalon);
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().args) {
    // Placeholders are swapped for the real paths; every other argument is passed through
    // unchanged.
    args.push_back(arg == "W" ? work : arg == "E" ? etalon : arg);
  }
  ExpectOneLineError(Run(args), GetParam().message_part);
}

// Each case expects the one-line error to name what was wrong: the option itself, the rejected
// value ("xml"), or "two files". MissingValue puts --minutes last so it has no value.
// NegativeMinutes and OfficeTimeoutNotANumber use the "--option=value" form. FlagWithValue gives a
// value to a switch that takes none.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BilloraEvalUsage,
    testing::Values(
        UsageCase{"NoFiles", {}, "two files"},
        UsageCase{"OneFile", {"W"}, "two files"},
        UsageCase{"ThreeFiles", {"W", "E", "E"}, "two files"},
        UsageCase{"UnknownOption", {"--fast", "W", "E"}, "--fast"},
        UsageCase{"UnknownFormat", {"--format", "xml", "W", "E"}, "xml"},
        UsageCase{"MissingValue", {"W", "E", "--minutes"}, "--minutes"},
        UsageCase{"ZeroMinutes", {"--minutes", "0", "W", "E"}, "--minutes"},
        UsageCase{"NegativeMinutes", {"--minutes=-3", "W", "E"}, "--minutes"},
        UsageCase{
            "MinutesNotANumber", {"--minutes", "5p", "W", "E"}, "--minutes"},
        UsageCase{
            "MinutesInfinite", {"--minutes", "inf", "W", "E"}, "--minutes"},
        UsageCase{"WidthZero", {"--width", "0", "W", "E"}, "--width"},
        UsageCase{"WidthTooLarge", {"--width", "116", "W", "E"}, "--width"},
        UsageCase{"WidthFraction", {"--width", "6.5", "W", "E"}, "--width"},
        UsageCase{"BenchZero", {"--bench", "0", "W", "E"}, "--bench"},
        UsageCase{"OfficeTimeoutZero",
                  {"--office-timeout", "0", "W", "E"},
                  "--office-timeout"},
        UsageCase{"OfficeTimeoutNotANumber",
                  {"--office-timeout=1m", "W", "E"},
                  "--office-timeout"},
        UsageCase{
            "FlagWithValue", {"--no-device=yes", "W", "E"}, "--no-device"}),
    [](const testing::TestParamInfo<UsageCase>& info) {
      // Produces names such as
      // CommandLine/BilloraEvalUsage.BadCommandLineExitsTwoWithOneLine/NoFiles.
      return std::string(info.param.name);
    });

// --help is not an error: it exits 0 and prints the usage to stdout, even without files.
TEST_F(BilloraEval, HelpPrintsUsage) {
  const ProcessResult result = Run({"--help"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.out.find("billora-eval [options] WORK ETALON"),
            std::string::npos);
}

TEST_F(BilloraEval, UnusableFilesExitTwoWithOneLine) {
  const std::string good = Write("etalon.txt", kEtalon);
  const std::string empty = Write("empty.txt", "");
  // The (pointer, length) constructor keeps the embedded NUL; building from the literal alone
  // would stop at it and leave "ab".
  const std::string binary = Write("binary.txt", std::string("ab\0cd", 5));
  // One byte over 1 MiB, 1048577 bytes, so the size limit is probed right at its edge.
  const std::string large =
      Write("large.txt", std::string(1024 * 1024 + 1, 'a'));
  const std::string missing = (dir_ / "missing.txt").string();

  ExpectOneLineError(Run({missing, good}), "not found");
  // The same missing file as the second argument must be reported as the etalon, so the message
  // tells which of the two files failed.
  ExpectOneLineError(Run({good, missing}), "etalon");
  ExpectOneLineError(Run({empty, good}), "empty");
  ExpectOneLineError(Run({good, empty}), "empty");
  ExpectOneLineError(Run({binary, good}), "binary");
  ExpectOneLineError(Run({large, good}), "1 MB");
  // The scratch folder itself is passed as the work.
  ExpectOneLineError(Run({dir_.string(), good}), "folder");
}

TEST_F(BilloraEval, UnreadableFileExitsTwo) {
  // Permission bits do not stop root, so the file would open and the expected error would never
  // come.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string locked = Write("locked.txt", kEtalon);
  fs::permissions(locked, fs::perms::none);
  ExpectOneLineError(Run({locked, Write("etalon.txt", kEtalon)}),
                     "cannot be opened");
}

// Checks the shape of the JSON first, with types per key, then the exact figures for the two-typo
// work.
TEST_F(BilloraEval, JsonHasEveryFigureAndRow) {
  const JsonValue json = RunJson(
      {Write("work.txt", kWorkWithTypos), Write("etalon.txt", kEtalon)});
  ASSERT_EQ(json.type, JsonValue::Type::kObject);
  for (const char* key :
       {"keystrokes", "errors", "net_keystrokes", "keystrokes_per_minute"}) {
    ASSERT_TRUE(json.Has(key)) << key;
    EXPECT_EQ(json[key].type, JsonValue::Type::kNumber) << key;
  }
  for (const char* key : {"unusable", "enter_use"}) {
    ASSERT_TRUE(json.Has(key)) << key;
    EXPECT_EQ(json[key].type, JsonValue::Type::kBool) << key;
  }
  ASSERT_TRUE(json.Has("error_rate"));
  ASSERT_TRUE(json.Has("grade"));
  ASSERT_TRUE(json.Has("rows"));

  // 175 characters, 2 capitals, 2 Enters: 179 on the base 180.
  EXPECT_EQ(json["keystrokes"].number, 179);
  EXPECT_EQ(json["errors"].number, 2);
  ASSERT_EQ(json["error_rate"].type, JsonValue::Type::kNumber);
  // The rate is taken on the base of 180, not on the 179 keystrokes: 2 × 1000 / 180 ≈ 11.11 per
  // thousand.
  EXPECT_NEAR(json["error_rate"].number, 2 / 0.180, 1e-9);
  EXPECT_EQ(json["net_keystrokes"].number, 0);  // 179 − 2 × 100, not below 0
  EXPECT_EQ(json["keystrokes_per_minute"].number, 0);  // no time given
  EXPECT_FALSE(json["unusable"].boolean);
  EXPECT_TRUE(json["enter_use"].boolean);
  // Under 200 keystrokes with a rate over 3 per thousand: no grade.
  EXPECT_EQ(json["grade"].text, "-");

  const JsonValue& rows = json["rows"];
  ASSERT_EQ(rows.type, JsonValue::Type::kArray);
  // At least one row per etalon line.
  ASSERT_GE(rows.items.size(), 3u);
  int rows_with_errors = 0;
  for (const JsonValue& row : rows.items) {
    ASSERT_EQ(row.type, JsonValue::Type::kObject);
    ASSERT_TRUE(row.Has("text") && row.Has("kind") && row.Has("errors") &&
                row.Has("marked"));
    EXPECT_EQ(row["marked"].type, JsonValue::Type::kArray);
    for (const JsonValue& column : row["marked"].items) {
      // Marked columns are 1-based and stay within 200.
      EXPECT_GE(column.number, 1);
      EXPECT_LE(column.number, 200);
    }
    if (row["errors"].number > 0) ++rows_with_errors;
  }
  // The two faults are on the first and third lines, so exactly two rows carry errors.
  EXPECT_EQ(rows_with_errors, 2);
  // Rows show the work as typed, with the typo, not the etalon's spelling.
  EXPECT_NE(rows.items[0]["text"].text.find("vizimalom"), std::string::npos);
}

// The work's two faults: "í" typed as "i" in "vízimalom", a "z" left out of
// "megnézzék".
TEST_F(BilloraEval, JsonChargesTheFaultsToKeysAndFingers) {
  const JsonValue json = RunJson(
      {Write("work.txt", kWorkWithTypos), Write("etalon.txt", kEtalon)});
  // Faults are charged both per key and per finger.
  ASSERT_TRUE(json.Has("keys") && json.Has("fingers"));
  std::map<std::string, const JsonValue*> keys;
  // Maps each key name to its entry. The pointers point into json, which stays alive and unchanged
  // for the rest of the test.
  for (const JsonValue& key : json["keys"].items) keys[key["key"].text] = &key;
  ASSERT_TRUE(keys.count("Í") && keys.count("I") && keys.count("Z") &&
              keys.count("szóköz"));
  // "Í" is pressed once in the etalon and missed that once, so its rate is 1 / 1 × 1000 = 1000 per
  // mille.
  EXPECT_EQ((*keys["Í"])["errors"].number, 1);
  EXPECT_EQ((*keys["Í"])["presses"].number, 1);
  EXPECT_EQ((*keys["Í"])["per_mille"].number, 1000);
  EXPECT_EQ((*keys["Í"])["finger"].text, "left_little");
  EXPECT_EQ((*keys["I"])["errors"].number, 0);
  EXPECT_EQ((*keys["I"])["struck_instead"].number, 1);
  EXPECT_EQ((*keys["Z"])["errors"].number, 1);
  EXPECT_EQ((*keys["Z"])["finger"].text, "right_index");
  // Every space of the etalon's three lines, none of them missed, and the
  // Enters of the two line ends.
  EXPECT_EQ((*keys["szóköz"])["presses"].number, 26);
  EXPECT_EQ((*keys["szóköz"])["errors"].number, 0);
  ASSERT_TRUE(keys.count("Enter"));
  EXPECT_EQ((*keys["Enter"])["presses"].number, 2);
  int key_errors = 0;
  for (const JsonValue& key : json["keys"].items) {
    key_errors += static_cast<int>(key["errors"].number);
  }
  // The key errors add up to the total of 2, so each fault is charged to exactly one key.
  EXPECT_EQ(key_errors, 2);

  std::map<std::string, int> finger_errors;
  for (const JsonValue& finger : json["fingers"].items) {
    finger_errors[finger["finger"].text] =
        static_cast<int>(finger["errors"].number);
  }
  // Nine finger entries are listed, the thumb among them with no errors.
  EXPECT_EQ(finger_errors.size(), 9u);
  EXPECT_EQ(finger_errors["left_little"], 1);
  EXPECT_EQ(finger_errors["right_index"], 1);
  EXPECT_EQ(finger_errors["thumb"], 0);
  // Both texts have three lines, so none is missing or extra.
  EXPECT_EQ(json["missing_lines"].number, 0);
  EXPECT_EQ(json["extra_lines"].number, 0);
}

// The same faultless copy is graded on both scales. The device scale writes the grade in square
// brackets; --no-device writes it in round brackets.
TEST_F(BilloraEval, FaultlessCopyGetsTheTopGradeOnEitherScale) {
  const std::string work = Write("work.txt", kEtalon);
  const std::string etalon = Write("etalon.txt", kEtalon);

  const JsonValue with_device = RunJson({work, etalon});
  EXPECT_EQ(with_device["errors"].number, 0);
  EXPECT_EQ(with_device["error_rate"].text, "0");
  // With no errors, nothing is subtracted, so net equals the total.
  EXPECT_EQ(with_device["net_keystrokes"].number,
            with_device["keystrokes"].number);
  EXPECT_EQ(with_device["grade"].text, "Jeles [5]");

  const JsonValue without_device = RunJson({"--no-device", work, etalon});
  EXPECT_EQ(without_device["grade"].text, "Jeles (5)");
}

TEST_F(BilloraEval, OptionsReachTheEvaluation) {
  const std::string work = Write("work.txt", kWorkWithTypos);
  const std::string etalon = Write("etalon.txt", kEtalon);

  const JsonValue timed = RunJson({"--minutes", "2", work, etalon});
  // Roughly keystrokes / 2 for two minutes; the tolerance of 1 allows for rounding.
  EXPECT_NEAR(timed["keystrokes_per_minute"].number,
              timed["keystrokes"].number / 2, 1);

  // The text output shows the same figure after the work's name; without
  // a writing time it shows none.
  const ProcessResult text = Run({"--minutes", "2", work, etalon});
  ASSERT_EQ(text.exit_code, 0) << text.err;
  // The expected figure is the JSON value truncated to an integer. The label's non-ASCII letters
  // are written as UTF-8 escape bytes so the literal does not depend on the source encoding.
  const std::string speed =
      "  (" +
      std::to_string(static_cast<int>(timed["keystrokes_per_minute"].number)) +
      " le\xC3\xBCt\xC3\xA9s percenk\xC3\xA9nt)\n";
  EXPECT_NE(text.out.find(speed), std::string::npos) << text.out;
  // Without --minutes the speed line is absent altogether.
  EXPECT_EQ(Run({work, etalon}).out.find("percenk"), std::string::npos);

  // --enter-use and --line-keeping override what the tool would decide on its own, in opposite
  // directions, on the same files.
  EXPECT_TRUE(RunJson({"--enter-use", work, etalon})["enter_use"].boolean);
  const JsonValue line_keeping = RunJson({"--line-keeping", work, etalon});
  EXPECT_FALSE(line_keeping["enter_use"].boolean);

  // A narrow typing width breaks every line of a line-keeping copy into
  // several rows.
  const JsonValue narrow =
      RunJson({"--width=30", "--line-keeping", work, etalon});
  // At width 30 each etalon line of about 55 to 64 characters splits into at least two rows, so
  // the row count must grow.
  EXPECT_GT(narrow["rows"].items.size(), line_keeping["rows"].items.size());
}

TEST_F(BilloraEval, Cp1250AndForeignLineEndsReadLikeUtf8) {
  const std::string etalon = Write("etalon.txt", kEtalon);
  // Converted first, then every LF becomes CR. The newline byte is the same in both encodings, so
  // the loop catches every line end.
  std::string cp1250_cr = Utf8ToCp1250(kWorkWithTypos);
  for (char& c : cp1250_cr) {
    if (c == '\n') c = '\r';
  }
  const ProcessResult utf8 =
      Run({"--format", "json", Write("utf8.txt", kWorkWithTypos), etalon});
  const ProcessResult legacy =
      Run({"--format", "json", Write("cp1250.txt", cp1250_cr), etalon});
  ASSERT_EQ(utf8.exit_code, 0) << utf8.err;
  EXPECT_EQ(legacy.exit_code, 0) << legacy.err;
  // The whole JSON output must be byte-for-byte identical, not just the figures.
  EXPECT_EQ(legacy.out, utf8.out);
}

TEST_F(BilloraEval, QuotesAndBackslashesSurviveInJson) {
  // Contains a literal double quote and a backslash, both of which JSON must escape; the parsed
  // row must give them back unchanged.
  const std::string text = "Azt mondta: \"Jó\" \\ rossz.\n";
  const JsonValue json =
      RunJson({Write("work.txt", text), Write("etalon.txt", text)});
  ASSERT_FALSE(json["rows"].items.empty());
  EXPECT_NE(json["rows"].items[0]["text"].text.find("\"Jó\" \\ rossz."),
            std::string::npos);
}

// Letters unrelated to the etalon make the work unusable, yet every figure is still computed and
// reported in JSON.
TEST_F(BilloraEval, UnrelatedTextIsUnusableButStillEvaluated) {
  const std::string work = Write("work.txt", "qq ww ee\nrr tt zz\n");
  const std::string etalon = Write("etalon.txt", kEtalon);
  const JsonValue json = RunJson({work, etalon});
  EXPECT_TRUE(json["unusable"].boolean);
  // 16 characters and an Enter, less the unfinished last word "zz" and
  // the space before it: 14 keystrokes; 4 errors on the base 14.
  EXPECT_EQ(json["keystrokes"].number, 14);
  EXPECT_EQ(json["errors"].number, 4);
  // Here the base equals the keystrokes: 4 × 1000 / 14 ≈ 285.7 per thousand.
  EXPECT_NEAR(json["error_rate"].number, 4 / 0.014, 1e-9);
  EXPECT_EQ(json["grade"].text, "-");

  // The text and the document forms show what the desktop shows instead of
  // the evaluation.
  const std::string message =
      "          Javíthatatlan!\n\nMegfelelő dolgozatot és etalont jelölt "
      "ki?\n";
  const ProcessResult text = Run({work, etalon});
  EXPECT_EQ(text.exit_code, 0) << text.err;
  // The text output is the message alone, with nothing of the evaluation.
  EXPECT_EQ(text.out, message);
  const ProcessResult rtf = Run({"--format", "rtf", work, etalon});
  EXPECT_EQ(rtf.exit_code, 0) << rtf.err;
  // rfind at position 0 only tests whether the output starts with the RTF header.
  EXPECT_EQ(rtf.out.rfind("{\\rtf1", 0), 0u);
  // In the RTF the non-ASCII letters of the message appear as \' hex escapes.
  EXPECT_NE(rtf.out.find("Jav\\'edthatatlan!"), std::string::npos) << rtf.out;
  EXPECT_NE(rtf.out.find("Megfelel\\'f5 dolgozatot \\'e9s etalont "
                         "jel\\'f6lt ki?"),
            std::string::npos);
  // No evaluation label reaches the RTF either.
  EXPECT_EQ(rtf.out.find("Hibasz"), std::string::npos);
}

// A work of spaces and empty lines has two accepted outcomes. Either it is refused with a one-line
// error that mentions the work, or it is evaluated with 0 keystrokes. In the second case a rate on
// a base of zero has no value, so it must be null.
TEST_F(BilloraEval, WorkWithoutKeystrokesHasNoErrorRate) {
  const ProcessResult result =
      Run({"--format", "json", Write("work.txt", "   \n\n"),
           Write("etalon.txt", kEtalon)});
  if (result.exit_code != 0) {
    ExpectOneLineError(result, "work");  // refused as having no text
    return;
  }
  const std::optional<JsonValue> json = JsonReader::Parse(result.out);
  ASSERT_TRUE(json.has_value()) << result.out;
  EXPECT_EQ((*json)["keystrokes"].number, 0);
  EXPECT_EQ((*json)["error_rate"].type, JsonValue::Type::kNull);
}

TEST_F(BilloraEval, TextOutputShowsRowsAndSummary) {
  const ProcessResult result =
      Run({Write("work.txt", kWorkWithTypos), Write("etalon.txt", kEtalon)});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find("vizimalom"), std::string::npos);
  for (const char* label : {"Leütésszám:", "Hibaszám:", "Hibaezrelék:",
                            "Nettó leütés:", "Osztályzat:"}) {
    EXPECT_NE(result.out.find(label), std::string::npos) << label;
  }
  // The text output must be valid UTF-8 whatever the input encoding.
  EXPECT_TRUE(IsValidUtf8(result.out));
  // The rows come first and the summary after them.
  EXPECT_LT(result.out.find("vizimalom"), result.out.find("Leütésszám:"));
}

// --bench repeats the evaluation the given number of times and reports the median time.
TEST_F(BilloraEval, BenchPrintsTheMedianTime) {
  const ProcessResult result =
      Run({"--bench", "3", Write("work.txt", kWorkWithTypos),
           Write("etalon.txt", kEtalon)});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("median of 3 evaluations"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find(" ms) per evaluation"), std::string::npos);
}

}  // namespace
}  // namespace billora

namespace billora {
namespace {

TEST_F(BilloraEval, RtfFormatWritesTheColouredDocument) {
  const std::string work = Write("work.txt", kWorkWithTypos);
  const std::string etalon = Write("etalon.txt", kEtalon);
  const ProcessResult result = Run({"--format", "rtf", work, etalon});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out.rfind("{\\rtf1", 0), 0u);
  // The document declares the CP1250 code page.
  EXPECT_NE(result.out.find("\\ansicpg1250"), std::string::npos);
  // The font table must include Symbol, which the existing comment ties to the "*" mark.
  EXPECT_NE(result.out.find("Symbol"), std::string::npos);  // the "*" mark
  // The colour table must contain pure red.
  EXPECT_NE(result.out.find("\\red255\\green0\\blue0"), std::string::npos);
}

TEST_F(BilloraEval, RtfWorkGivesTheSameFiguresAsItsText) {
  const std::string etalon = Write("etalon.txt", kEtalon);
  const std::string text_work = Write("work.txt", kWorkWithTypos);
  // The same work as a word processor would save it: CP1250 escapes, one
  // paragraph per line, the version byte changed by the work marker.
  std::string rtf =
      "{\\rtf2\\ansi\\ansicpg1250{\\fonttbl{\\f0 Courier New;}}\\f0\\fs24 ";
  // Converted to CP1250 first, so each non-ASCII letter is a single byte that can be written as
  // one \'xx escape.
  const std::string cp1250 = Utf8ToCp1250(kWorkWithTypos);
  // unsigned char, so that bytes above 127 compare as large values; a signed char would make them
  // negative and send them to the plain-copy branch.
  for (unsigned char c : cp1250) {
    if (c == '\n') {
      rtf += "\\par\n";
    } else if (c > 127) {
      char hex[8];
      // Writes a byte as a two-digit lowercase hex escape, for example 233 as \'e9. Four
      // characters and the terminator fit in the 8-byte buffer.
      std::snprintf(hex, sizeof hex, "\\'%02x", c);
      rtf += hex;
    } else {
      // ASCII bytes are copied as they are. The work contains no braces or backslashes, so nothing
      // here needs RTF escaping.
      rtf += static_cast<char>(c);
    }
  }
  // Closes the group opened by "{\\rtf2".
  rtf += "}";
  const std::string rtf_work = Write("work.rtf", rtf);
  const JsonValue from_text = RunJson({text_work, etalon});
  const JsonValue from_rtf = RunJson({rtf_work, etalon});
  EXPECT_EQ(from_rtf["keystrokes"].number, from_text["keystrokes"].number);
  EXPECT_EQ(from_rtf["errors"].number, from_text["errors"].number);
  // The RTF's paragraphs must give the same number of rows as the text's lines.
  EXPECT_EQ(from_rtf["rows"].items.size(), from_text["rows"].items.size());
}

}  // namespace
}  // namespace billora

namespace billora {
namespace {

// Goes two levels above the test data folder to reach files kept elsewhere in the repository.
std::string Repository(const std::string& path) {
  return std::string(BILLORA_TEST_DATA) + "/../../" + path;
}

std::string Comparison(const std::string& name) {
  return std::string(BILLORA_TEST_DATA) + "/comparison/" + name;
}

// Reads the whole file as raw bytes, with no newline translation.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A student's stored work: the program's header line, an empty line and
// the typed lines.
std::string StoredWork(const std::vector<std::string>& lines) {
  // The header line and the empty line after it are not typed text. The ShortSentencesThreeTimes
  // figures come from the typed lines alone.
  std::string out =
      "Kiss Anna   9.A                      2026.12.13. 9:20:00\n\n";
  // Every line gets its own newline, the last one included.
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// The text lines of the short-sentence sample as a student types them:
// without the start mark, the exercise as often as the program repeats it.
std::vector<std::string> ShortSentencesTyped(int copies) {
  // The sample's text lines, without title, empty lines or start mark, each appended to the work
  // once per copy.
  std::vector<std::string> text;
  std::istringstream sample(
      ReadBytes(Repository("server/sample-content/practice/magyar/"
                           "09-rovid-mondatok.txt")));
  std::string line;
  // n counts lines from 1, so n == 1 is the title.
  for (int n = 1; std::getline(sample, line); ++n) {
    if (n == 1 || line.empty()) continue;  // the title and the empty line
    // Only a leading '*' is removed; the line is known to be non-empty here, so front() is valid.
    if (line.front() == '*') line.erase(0, 1);
    text.push_back(line);
  }
  std::vector<std::string> typed;
  for (int copy = 0; copy < copies; ++copy) {
    // The copies follow each other directly, with no separator lines between them.
    typed.insert(typed.end(), text.begin(), text.end());
  }
  return typed;
}

// One known work with its hand-counted figures. error_rate is compared within 1e-9, and grade is
// the exact text, scale brackets included.
struct Figures {
  const char* name;
  std::string work;  // a path, or "" for the work written by the test
  std::string etalon;
  std::vector<std::string> options;
  int keystrokes;
  int errors;
  double error_rate;
  int net;
  const char* grade;
};

void PrintTo(const Figures& c, std::ostream* os) { *os << c.name; }

class BilloraEvalFigures : public BilloraEvalFixture,
                           public testing::WithParamInterface<Figures> {};

// Every total counted by hand: each character 1, capitals and the
// two-stroke signs 2, each Enter of an enter-use copy 1; the rate is the
// errors per thousand of the total rounded up to a ten from 5; each error
// costs 100 net keystrokes.
TEST_P(BilloraEvalFigures, PinsTheTotalErrorsRateNetAndGrade) {
  const Figures& c = GetParam();
  // An empty work field means the three-copy short-sentence work, written fresh for each run.
  const std::string work =
      c.work.empty() ? Write("work.txt", StoredWork(ShortSentencesTyped(3)))
                     : c.work;
  // Options go before the two files, in the order the case lists them.
  std::vector<std::string> args = c.options;
  args.push_back(work);
  args.push_back(c.etalon);
  const JsonValue json = RunJson(args);
  EXPECT_EQ(json["keystrokes"].number, c.keystrokes);
  EXPECT_EQ(json["errors"].number, c.errors);
  EXPECT_NEAR(json["error_rate"].number, c.error_rate, 1e-9);
  EXPECT_EQ(json["net_keystrokes"].number, c.net);
  EXPECT_EQ(json["grade"].text, c.grade);
  // None of these works may count as unusable.
  EXPECT_FALSE(json["unusable"].boolean);
}

// The figures follow the rule above. Sample against itself: 474 + 6 + 7 = 487. Sample work: 484 −
// 4 × 100 = 84 net. Long lines with Enter: 678 + 10 + 9 = 697. Two typos: 696 − 200 = 496, rated
// on the base 700 as 2.857 per thousand, which is Közepes [3] on the device scale but Jó (4) with
// --no-device. Flowing copy: 343 + 241 + 5 = 589. Short sentences: 3 × 158 + 8 = 482.
INSTANTIATE_TEST_SUITE_P(
    KnownWorks, BilloraEvalFigures,
    testing::Values(
        // 474 characters, 6 capitals, 7 Enters; its line 6 has 66
        // characters, which the narrow margins keep on one line.
        Figures{"SampleAgainstItself",
                Repository("samples/etalon.txt"),
                Repository("samples/etalon.txt"),
                {},
                487,
                0,
                0,
                487,
                "Jeles [5]"},
        // Three letters and a comma left out: 484 on the base 484.
        Figures{"SampleWork",
                Repository("samples/work.txt"),
                Repository("samples/etalon.txt"),
                {},
                484,
                4,
                4 / 0.484,
                84,
                "Elégtelen [1]"},
        // Lines of 66 to 72 characters copied with Enter: 678 characters,
        // 10 capitals, 9 Enters.
        Figures{"LongLinesWithEnter",
                Comparison("work_long_lines_enter.txt"),
                Comparison("etalon_long_lines.txt"),
                {},
                697,
                0,
                0,
                697,
                "Jeles [5]"},
        // One letter left out, one accent wrong: 696 on the base 700,
        // 2.857 per thousand.
        Figures{"LongLinesWithTwoTypos",
                Comparison("work_long_lines_typos.txt"),
                Comparison("etalon_long_lines.txt"),
                {},
                696,
                2,
                2 / 0.7,
                496,
                "Közepes [3]"},
        Figures{"LongLinesWithTwoTyposWithoutDevice",
                Comparison("work_long_lines_typos.txt"),
                Comparison("etalon_long_lines.txt"),
                {"--no-device"},
                696,
                2,
                2 / 0.7,
                496,
                "Jó (4)"},
        // Two paragraphs of 343 and 241 characters typed without Enter:
        // their line ends weigh nothing, 5 capitals.
        Figures{"FlowingCopyWithoutEnter",
                Comparison("work_flowing_line_keeping.txt"),
                Comparison("etalon_flowing.txt"),
                {},
                589,
                0,
                0,
                589,
                "Jeles [5]"},
        // The short exercise written three times, as the program repeats
        // it: 3 × 158 characters and capitals, 8 Enters.
        Figures{"ShortSentencesThreeTimes",
                "",
                Repository("server/sample-content/practice/magyar/"
                           "09-rovid-mondatok.txt"),
                {},
                482,
                0,
                0,
                482,
                "Jeles [5]"}),
    [](const testing::TestParamInfo<Figures>& info) {
      return std::string(info.param.name);
    });

// The copy's lines are 66 to 72 characters long. At width 65 all of them wrap, and at 75 none do,
// yet each was ended with Enter.
TEST_F(BilloraEval, EnterCopyOfLongLinesIsFaultlessAtAnyWidth) {
  // At 65 characters every long line of the copy wraps on the screen, but
  // each was ended with one Enter: the lines are compared whole.
  const JsonValue narrow =
      RunJson({"--width", "65", Comparison("work_long_lines_enter.txt"),
               Comparison("etalon_long_lines.txt")});
  const JsonValue wide =
      RunJson({"--width=75", Comparison("work_long_lines_enter.txt"),
               Comparison("etalon_long_lines.txt")});
  // Even with every line wrapped, the copy is still treated as typed with Enter.
  EXPECT_TRUE(narrow["enter_use"].boolean);
  EXPECT_EQ(narrow["errors"].number, 0);
  EXPECT_EQ(wide["errors"].number, 0);
  // The width changes only how rows are broken, never the total.
  EXPECT_EQ(narrow["keystrokes"].number, wide["keystrokes"].number);
}

// The text summary aligns each value after its label with fixed spacing; the exact spaces are part
// of what is checked.
TEST_F(BilloraEval, SampleAgainstItselfIsFaultlessInText) {
  const ProcessResult result =
      Run({Repository("samples/etalon.txt"), Repository("samples/etalon.txt")});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("  Hibaszám:        0"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("  Osztályzat:  Jeles [5]"), std::string::npos);
}

}  // namespace
}  // namespace billora
