// billora-eval as a user runs it: the real executable on real files.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mini_json.h"
#include "run_process.h"
#include "text/cp1250.h"

namespace billora {
namespace {

namespace fs = std::filesystem;
using test::JsonReader;
using test::JsonValue;
using test::ProcessResult;

constexpr const char* kEtalon =
    "A kis falu szélén, a domb lábánál állt egy régi vízimalom.\n"
    "Kerekét évtizedek óta nem hajtotta a patak, mégis minden reggel\n"
    "odajártak a gyerekek, hogy megnézzék a mohás lapátokat.\n";
constexpr const char* kWorkWithTypos =
    "A kis falu szélén, a domb lábánál állt egy régi vizimalom.\n"
    "Kerekét évtizedek óta nem hajtotta a patak, mégis minden reggel\n"
    "odajártak a gyerekek, hogy megnézék a mohás lapátokat.\n";

class BilloraEvalFixture : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (fs::temp_directory_path() / "billora-eval-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  ProcessResult Run(const std::vector<std::string>& args) {
    const fs::path scratch = dir_ / "run";
    fs::create_directories(scratch);
    return test::RunProcess(BILLORA_EVAL_BIN, args, scratch);
  }

  // Runs with --format json and parses the output.
  JsonValue RunJson(std::vector<std::string> args) {
    args.insert(args.begin(), {"--format", "json"});
    const ProcessResult result = Run(args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::optional<JsonValue> json = JsonReader::Parse(result.out);
    EXPECT_TRUE(json.has_value()) << result.out;
    return json.value_or(JsonValue{});
  }

  fs::path dir_;
};

using BilloraEval = BilloraEvalFixture;

void ExpectOneLineError(const ProcessResult& result, const std::string& part) {
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.out, "");
  ASSERT_FALSE(result.err.empty());
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_NE(result.err.find(part), std::string::npos) << result.err;
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;  // "W" and "E" stand for valid files
  const char* message_part;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class BilloraEvalUsage : public BilloraEvalFixture,
                         public testing::WithParamInterface<UsageCase> {};

TEST_P(BilloraEvalUsage, BadCommandLineExitsTwoWithOneLine) {
  const std::string work = Write("work.txt", kWorkWithTypos);
  const std::string etalon = Write("etalon.txt", kEtalon);
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().args) {
    args.push_back(arg == "W" ? work : arg == "E" ? etalon : arg);
  }
  ExpectOneLineError(Run(args), GetParam().message_part);
}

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
        UsageCase{
            "FlagWithValue", {"--no-device=yes", "W", "E"}, "--no-device"}),
    [](const testing::TestParamInfo<UsageCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(BilloraEval, HelpPrintsUsage) {
  const ProcessResult result = Run({"--help"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.out.find("billora-eval [options] WORK ETALON"),
            std::string::npos);
}

TEST_F(BilloraEval, UnusableFilesExitTwoWithOneLine) {
  const std::string good = Write("etalon.txt", kEtalon);
  const std::string empty = Write("empty.txt", "");
  const std::string binary = Write("binary.txt", std::string("ab\0cd", 5));
  const std::string large =
      Write("large.txt", std::string(1024 * 1024 + 1, 'a'));
  const std::string missing = (dir_ / "missing.txt").string();

  ExpectOneLineError(Run({missing, good}), "not found");
  ExpectOneLineError(Run({good, missing}), "etalon");
  ExpectOneLineError(Run({empty, good}), "empty");
  ExpectOneLineError(Run({good, empty}), "empty");
  ExpectOneLineError(Run({binary, good}), "binary");
  ExpectOneLineError(Run({large, good}), "1 MB");
  ExpectOneLineError(Run({dir_.string(), good}), "folder");
}

TEST_F(BilloraEval, UnreadableFileExitsTwo) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string locked = Write("locked.txt", kEtalon);
  fs::permissions(locked, fs::perms::none);
  ExpectOneLineError(Run({locked, Write("etalon.txt", kEtalon)}),
                     "cannot be opened");
}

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

  EXPECT_EQ(json["errors"].number, 2);
  const double keystrokes = json["keystrokes"].number;
  EXPECT_GT(keystrokes, 150);
  ASSERT_EQ(json["error_rate"].type, JsonValue::Type::kNumber);
  EXPECT_NEAR(json["error_rate"].number, 2000 / keystrokes, 0.2);
  EXPECT_EQ(json["keystrokes_per_minute"].number, 0);  // no time given
  EXPECT_FALSE(json["unusable"].boolean);
  EXPECT_TRUE(json["enter_use"].boolean);
  EXPECT_EQ(json["grade"].type, JsonValue::Type::kString);
  EXPECT_FALSE(json["grade"].text.starts_with(" "));

  const JsonValue& rows = json["rows"];
  ASSERT_EQ(rows.type, JsonValue::Type::kArray);
  ASSERT_GE(rows.items.size(), 3u);
  int rows_with_errors = 0;
  for (const JsonValue& row : rows.items) {
    ASSERT_EQ(row.type, JsonValue::Type::kObject);
    ASSERT_TRUE(row.Has("text") && row.Has("kind") && row.Has("errors") &&
                row.Has("marked"));
    EXPECT_EQ(row["marked"].type, JsonValue::Type::kArray);
    for (const JsonValue& column : row["marked"].items) {
      EXPECT_GE(column.number, 1);
      EXPECT_LE(column.number, 200);
    }
    if (row["errors"].number > 0) ++rows_with_errors;
  }
  EXPECT_EQ(rows_with_errors, 2);
  EXPECT_NE(rows.items[0]["text"].text.find("vizimalom"), std::string::npos);
}

TEST_F(BilloraEval, FaultlessCopyGetsTheTopGradeOnEitherScale) {
  const std::string work = Write("work.txt", kEtalon);
  const std::string etalon = Write("etalon.txt", kEtalon);

  const JsonValue with_device = RunJson({work, etalon});
  EXPECT_EQ(with_device["errors"].number, 0);
  EXPECT_EQ(with_device["error_rate"].text, "0");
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
  EXPECT_NEAR(timed["keystrokes_per_minute"].number,
              timed["keystrokes"].number / 2, 1);

  EXPECT_TRUE(RunJson({"--enter-use", work, etalon})["enter_use"].boolean);
  EXPECT_FALSE(RunJson({"--line-keeping", work, etalon})["enter_use"].boolean);

  // A narrow typing width breaks every line into several rows.
  const JsonValue narrow = RunJson({"--width=30", work, etalon});
  EXPECT_GT(narrow["rows"].items.size(), timed["rows"].items.size());
}

TEST_F(BilloraEval, Cp1250AndForeignLineEndsReadLikeUtf8) {
  const std::string etalon = Write("etalon.txt", kEtalon);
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
  EXPECT_EQ(legacy.out, utf8.out);
}

TEST_F(BilloraEval, QuotesAndBackslashesSurviveInJson) {
  const std::string text = "Azt mondta: \"Jó\" \\ rossz.\n";
  const JsonValue json =
      RunJson({Write("work.txt", text), Write("etalon.txt", text)});
  ASSERT_FALSE(json["rows"].items.empty());
  EXPECT_NE(json["rows"].items[0]["text"].text.find("\"Jó\" \\ rossz."),
            std::string::npos);
}

TEST_F(BilloraEval, UnrelatedTextIsUnusableButStillEvaluated) {
  const JsonValue json = RunJson({Write("work.txt", "qq ww ee\nrr tt zz\n"),
                                  Write("etalon.txt", kEtalon)});
  EXPECT_TRUE(json["unusable"].boolean);
  EXPECT_GT(json["error_rate"].number, 200);
  EXPECT_EQ(json["grade"].text, "-");
}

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
  EXPECT_TRUE(IsValidUtf8(result.out));
  EXPECT_LT(result.out.find("vizimalom"), result.out.find("Leütésszám:"));
}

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
  EXPECT_NE(result.out.find("\\ansicpg1250"), std::string::npos);
  EXPECT_NE(result.out.find("Symbol"), std::string::npos);  // the "*" mark
  EXPECT_NE(result.out.find("\\red255\\green0\\blue0"), std::string::npos);
}

TEST_F(BilloraEval, RtfWorkGivesTheSameFiguresAsItsText) {
  const std::string etalon = Write("etalon.txt", kEtalon);
  const std::string text_work = Write("work.txt", kWorkWithTypos);
  // The same work as a word processor would save it: CP1250 escapes, one
  // paragraph per line, the version byte changed by the work marker.
  std::string rtf = "{\\rtf2\\ansi\\ansicpg1250{\\fonttbl{\\f0 Courier New;}}\\f0\\fs24 ";
  const std::string cp1250 = Utf8ToCp1250(kWorkWithTypos);
  for (unsigned char c : cp1250) {
    if (c == '\n') {
      rtf += "\\par\n";
    } else if (c > 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", c);
      rtf += hex;
    } else {
      rtf += static_cast<char>(c);
    }
  }
  rtf += "}";
  const std::string rtf_work = Write("work.rtf", rtf);
  const JsonValue from_text = RunJson({text_work, etalon});
  const JsonValue from_rtf = RunJson({rtf_work, etalon});
  EXPECT_EQ(from_rtf["keystrokes"].number, from_text["keystrokes"].number);
  EXPECT_EQ(from_rtf["errors"].number, from_text["errors"].number);
  EXPECT_EQ(from_rtf["rows"].items.size(), from_text["rows"].items.size());
}

}  // namespace
}  // namespace billora
