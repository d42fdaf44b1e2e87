// billora-eval on works and etalons saved by a word processor: the real
// executable converting real documents through the real LibreOffice.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/mini_json.h"

namespace billora {
namespace {

namespace fs = std::filesystem;
using test::JsonReader;
using test::JsonValue;
using test::ProcessResult;

std::string Office(const std::string& name) {
  return std::string(BILLORA_TEST_DATA) + "/office/" + name;
}

class BilloraEvalOffice : public testing::Test {
 protected:
  // Runs billora-eval with its own temporary folder (and PATH when given),
  // so that what the run leaves behind can be seen.
  ProcessResult Run(const std::vector<std::string>& args,
                    const std::string& path_variable = "") {
    std::vector<std::string> command = {"TMPDIR=" + tmp_.string()};
    if (!path_variable.empty()) command.push_back("PATH=" + path_variable);
    command.push_back(BILLORA_EVAL_BIN);
    command.insert(command.end(), args.begin(), args.end());
    return test::RunProcess("/usr/bin/env", command, run_);
  }

  JsonValue RunJson(const std::string& work, const std::string& etalon) {
    const ProcessResult result = Run({"--format", "json", work, etalon});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::optional<JsonValue> json = JsonReader::Parse(result.out);
    EXPECT_TRUE(json.has_value()) << result.out;
    return json.value_or(JsonValue{});
  }

  void ExpectNothingLeftInTmp() {
    EXPECT_TRUE(fs::is_empty(tmp_))
        << fs::directory_iterator(tmp_)->path().string();
  }

  void SetUp() override {
    fs::create_directories(run_);
    fs::create_directories(tmp_);
  }

  test::ScratchFolder scratch_{"billora-eval-office-test"};
  const fs::path run_ = scratch_.path() / "run";
  const fs::path tmp_ = scratch_.path() / "tmp";
};

void ExpectOneLineError(const ProcessResult& result, const std::string& part) {
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.out, "");
  ASSERT_FALSE(result.err.empty());
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_NE(result.err.find(part), std::string::npos) << result.err;
}

// The same work and etalon as text files and as documents: the word
// processor's lines are the typed lines, so every figure and row agrees.
TEST_F(BilloraEvalOffice, DocumentsGiveTheFiguresOfTheirTexts) {
  const JsonValue text =
      RunJson(Office("eval_work.txt"), Office("eval_etalon.txt"));
  ASSERT_GT(text["errors"].number, 0);  // the fixture has typing errors
  // A document is known by its first bytes whatever its name.
  const fs::path renamed = scratch_.path() / "work.txt";
  fs::copy_file(Office("eval_work.docx"), renamed);
  const std::vector<std::pair<std::string, std::string>> documents = {
      {Office("eval_work.docx"), Office("eval_etalon.odt")},
      {Office("eval_work.docx"), Office("eval_etalon.txt")},
      {Office("eval_work.txt"), Office("eval_etalon.odt")},
      {renamed.string(), Office("eval_etalon.txt")},
  };
  for (const auto& [work, etalon] : documents) {
    SCOPED_TRACE(work + " " + etalon);
    const JsonValue office = RunJson(work, etalon);
    for (const char* field :
         {"keystrokes", "errors", "error_rate", "net_keystrokes"}) {
      EXPECT_EQ(office[field].number, text[field].number) << field;
    }
    EXPECT_EQ(office["grade"].text, text["grade"].text);
    EXPECT_EQ(office["enter_use"].boolean, text["enter_use"].boolean);
    ASSERT_EQ(office["rows"].items.size(), text["rows"].items.size());
    for (std::size_t r = 0; r < text["rows"].items.size(); ++r) {
      EXPECT_EQ(office["rows"].items[r]["text"].text,
                text["rows"].items[r]["text"].text);
    }
  }
  ExpectNothingLeftInTmp();
}

// A work typed as flowing paragraphs keeps the lines the word processor
// broke it into, wider than the typing width; the copy is still faultless.
TEST_F(BilloraEvalOffice, FlowingWorkKeepsTheWordProcessorsLines) {
  const JsonValue text =
      RunJson(Office("eval_flow.txt"), Office("eval_flow.txt"));
  const JsonValue office =
      RunJson(Office("eval_flow.docx"), Office("eval_flow.txt"));
  EXPECT_FALSE(office["enter_use"].boolean);
  EXPECT_EQ(office["keystrokes"].number, text["keystrokes"].number);
  EXPECT_EQ(office["errors"].number, 0);
  ASSERT_FALSE(office["rows"].items.empty());
  const std::string first_row = office["rows"].items[0]["text"].text;
  // "töltöttünk" ends the first line at LibreOffice's default page width.
  EXPECT_NE(first_row.find("napot töltöttünk"), std::string::npos) << first_row;
  EXPECT_NE(text["rows"].items[0]["text"].text, first_row);
}

// A justified work with the word processor's Hungarian hyphenation: its
// first line is drawn as "kilencedi -", the hyphen apart from its word. It is
// still the automatic hyphen of "kilencedikesek", and the work counts what
// the same document left-aligned counts, three automatic hyphens included.
TEST_F(BilloraEvalOffice, JustifiedHyphenationCountsAsLeftAligned) {
  const JsonValue left =
      RunJson(Office("hyphen_left.docx"), Office("hyphen.txt"));
  const JsonValue justified =
      RunJson(Office("hyphen_justified.docx"), Office("hyphen.txt"));
  EXPECT_EQ(left["keystrokes"].number, 541);
  EXPECT_EQ(justified["keystrokes"].number, 541);
  EXPECT_EQ(justified["errors"].number, 0);
  ASSERT_FALSE(justified["rows"].items.empty());
  const std::string first_row = justified["rows"].items[0]["text"].text;
  EXPECT_NE(first_row.find("kilencedi-"), std::string::npos) << first_row;
  for (std::size_t r = 0;
       r < left["rows"].items.size() && r < justified["rows"].items.size();
       ++r) {
    EXPECT_EQ(justified["rows"].items[r]["text"].text,
              left["rows"].items[r]["text"].text);
  }
}

// A page header the word processor shows above the text is the work's
// header, not typed text: the figures are those of the text alone.
TEST_F(BilloraEvalOffice, PageHeaderIsNotCountedAsTypedText) {
  const JsonValue text = RunJson(Office("courier.txt"), Office("courier.txt"));
  const JsonValue office =
      RunJson(Office("courier.odt"), Office("courier.txt"));
  EXPECT_EQ(office["keystrokes"].number, text["keystrokes"].number);
  EXPECT_EQ(office["errors"].number, 0);
  EXPECT_TRUE(office["enter_use"].boolean);
}

TEST_F(BilloraEvalOffice, UnusableDocumentsExitTwoWithOneLine) {
  const std::string etalon = Office("eval_etalon.txt");
  const fs::path tiny = scratch_.path() / "tiny.docx";
  std::ofstream(tiny, std::ios::binary) << "PK\x03\x04 not a document";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{Office("locked.odt"), etalon}, "work file"},
      {{Office("locked.odt"), etalon}, "password-protected"},
      {{Office("eval_work.txt"), Office("locked.odt")}, "etalon file"},
      {{Office("broken.docx"), etalon}, "cannot be opened as a document"},
      {{tiny.string(), etalon}, "too short to be a document"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    ExpectOneLineError(Run(c.args), c.message);
  }
  ExpectNothingLeftInTmp();
}

TEST_F(BilloraEvalOffice,
       WithoutLibreOfficeADocumentIsAnErrorAndTextStillWorks) {
  // /bin only: no soffice. /usr/bin/python3 is found by its full path.
  const fs::path empty_bin = scratch_.path() / "bin";
  fs::create_directories(empty_bin);
  ExpectOneLineError(Run({Office("eval_work.docx"), Office("eval_etalon.txt")},
                         empty_bin.string()),
                     "LibreOffice is not installed");
  const ProcessResult text = Run(
      {Office("eval_work.txt"), Office("eval_etalon.txt")}, empty_bin.string());
  EXPECT_EQ(text.exit_code, 0) << text.err;
}

}  // namespace
}  // namespace billora
