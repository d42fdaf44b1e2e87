// A downloaded copy text typed as a student types it (the text after the
// "*", one flowing paragraph that the editor wraps, no Enter) and evaluated
// as a fresh work: the etalon made from the package must compare it
// faultlessly, for every sample text of the server and at either width.

#include "engine/online/downloaded_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/measures/evaluation.h"
#include "engine/measures/evaluation_rules.h"
#include "engine/measures/keystrokes.h"
#include "engine/online/copy_text_header.h"
#include "engine/online/package_codec.h"
#include "engine/records/work_header.h"
#include "engine/text/cp1250.h"
#include "engine/text/display_lines.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

std::string U(const char* utf8) { return Utf8ToCp1250(utf8); }

// Hungarian quotes, an en dash and a typographic apostrophe, as a word
// processor leaves them in a text; two title lines above the mark.
std::vector<std::string> FixturePayload() {
  return {U("Gyakorló szöveg"),
          U("Másold le pontosan!"),
          U("*A „régi” írógép – mondta a nagyapám – nem ismerte a javítást."),
          U("Aki hibázott, újrakezdte az oldalt, és közben megtanulta a "
            "türelmet."),
          U("Ma már a gép helyett a számítógép billentyűzetén írunk, de a "
            "szabály"),
          U("ugyanaz: előbb a pontosság, aztán a sebesség. Ez a tanár’ "
            "tanácsa.")};
}

// What the student types from the fixture: the keyboard's plain quotes,
// hyphen and apostrophe.
std::string FixtureTyped() {
  return U(
      "A \"régi\" írógép - mondta a nagyapám - nem ismerte a javítást. Aki "
      "hibázott, újrakezdte az oldalt, és közben megtanulta a türelmet. Ma "
      "már a gép helyett a számítógép billentyűzetén írunk, de a szabály "
      "ugyanaz: előbb a pontosság, aztán a sebesség. Ez a tanár' tanácsa.");
}

struct SampleText {
  std::string name;
  std::vector<std::string> payload;
  std::string typed;
};

// The server's sample practice texts (UTF-8 files: title, "*" line, text),
// and what a student types from each: the lines from the "*" on, the mark
// left out, one space between them.
std::vector<SampleText> SampleTexts() {
  const fs::path root =
      fs::path(BILLORA_TEST_DATA) / "../../server/sample-content/practice";
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<SampleText> samples;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string utf8((std::istreambuf_iterator<char>(in)),
                           std::istreambuf_iterator<char>());
    SampleText sample;
    sample.name =
        file.parent_path().filename().string() + "/" + file.filename().string();
    sample.payload = SplitPackageLines(Utf8ToCp1250(utf8));
    bool in_text = false;
    for (const std::string& line : sample.payload) {
      if (!in_text && !line.empty() && line[0] == '*') {
        in_text = true;
        sample.typed = line.substr(1);
      } else if (in_text) {
        sample.typed += " " + line;
      }
    }
    samples.push_back(std::move(sample));
  }
  return samples;
}

// The fresh work as the evaluation receives it: the header lines of the
// download and the end time above the typed paragraph.
Evaluation EvaluateTyped(const DownloadedText& text, const std::string& typed,
                         int width) {
  CopyTextHeaderInput form;
  form.name = U("Kiss Anna");
  form.class_name = "9.";
  form.category_label = U("Kezdő");
  EvaluationHeaderInput header_input;
  header_input.header_lines = CopyTextHeaderLines(form);
  header_input.header_lines.push_back(DownloadTimeLine("2024.03.15. 9:05:07"));
  header_input.end_time = "2024.03.15. 9:15:07";
  header_input.etalon_downloaded = true;
  const EvaluationHeader header = ComposeEvaluationHeader(header_input);
  const std::string editor = header.text + typed;

  FreshWorkInput input;
  input.editor_text = editor;
  input.width = width;
  input.header_lines = HeaderLineCount(header);
  input.etalon_editor_text = text.etalon.editor_text;
  input.etalon_stream = text.etalon.stream;
  input.etalon_uses_enter = text.etalon.uses_enter;
  input.scoring.online_text = true;
  input.scoring.timed_writing = true;
  input.scoring.work_duration_days = 10.0 / 1440;
  return EvaluateFreshWork(input);
}

// A letter of the word that starts at or after `from` made wrong.
std::string WithTypo(std::string typed, std::size_t from) {
  std::size_t at = typed.find(' ', from);
  while (at != std::string::npos && at + 3 < typed.size() &&
         !(std::isalpha(static_cast<unsigned char>(typed[at + 1])) &&
           std::isalpha(static_cast<unsigned char>(typed[at + 2])))) {
    at = typed.find(' ', at + 1);
  }
  EXPECT_NE(at, std::string::npos);
  char& c = typed[at + 2];
  c = c == 'q' ? 'x' : 'q';
  return typed;
}

TEST(DownloadedText, EverySampleTextTypedFlowingHasNoErrors) {
  std::vector<SampleText> samples = SampleTexts();
  ASSERT_EQ(samples.size(), 18u);
  samples.push_back({"fixture", FixturePayload(), FixtureTyped()});
  for (const SampleText& sample : samples) {
    for (int width : {65, 75}) {
      SCOPED_TRACE(sample.name + " at " + std::to_string(width));
      const DownloadedText text = AnalyseDownloadedText(sample.payload, width);
      ASSERT_FALSE(text.etalon.stream.empty());
      const Evaluation ev = EvaluateTyped(text, sample.typed, width);
      ASSERT_TRUE(ev.evaluated.ok()) << ev.evaluated.error();
      EXPECT_FALSE(ev.tables.enter_use);
      EXPECT_EQ(ev.tables.total_errors, 0);
      EXPECT_EQ(ev.score.keystrokes, CountEvaluationKeystrokes(sample.typed));
      EXPECT_EQ(ev.tables.running_keystrokes, ev.score.keystrokes);

      const std::string faulty =
          WithTypo(WithTypo(sample.typed, 10), sample.typed.size() * 4 / 5);
      const Evaluation typos = EvaluateTyped(text, faulty, width);
      ASSERT_TRUE(typos.evaluated.ok()) << typos.evaluated.error();
      EXPECT_EQ(typos.tables.total_errors, 2);
      EXPECT_EQ(typos.score.keystrokes, CountEvaluationKeystrokes(faulty));
    }
  }
}

// The etalon window's lines from the mark on break at the words where the
// typist's lines break.
TEST(DownloadedText, TheWindowBreaksTheLinesWhereTheTypistDoes) {
  const std::vector<SampleText> samples = SampleTexts();
  ASSERT_EQ(samples.size(), 18u);
  const auto words_per_line = [](const std::vector<std::string>& lines) {
    std::vector<std::size_t> lengths;
    for (const std::string& line : lines) {
      const std::size_t end = line.find_last_not_of(' ');
      lengths.push_back(end == std::string::npos ? 0 : end + 1);
    }
    return lengths;
  };
  for (const SampleText& sample : samples) {
    for (int width : {65, 75}) {
      SCOPED_TRACE(sample.name + " at " + std::to_string(width));
      const EtalonAnalysis e =
          AnalyseDownloadedText(sample.payload, width).etalon;
      ASSERT_GE(e.start_mark_line, 1);
      std::vector<std::string> window(
          e.display_lines.begin() + e.start_mark_line - 1,
          e.display_lines.end());
      ASSERT_EQ(window.front().front(), '*');
      window.front().erase(0, 1);
      EXPECT_EQ(words_per_line(window),
                words_per_line(DisplayLineTexts(sample.typed, width)));
    }
  }
}

TEST(DownloadedText, TitlesKeepTheirLinesAndTheTextFlowsFromTheMark) {
  const DownloadedText text = AnalyseDownloadedText(FixturePayload(), 40);
  const EtalonAnalysis& e = text.etalon;
  EXPECT_FALSE(e.uses_enter);
  EXPECT_EQ(e.width, 40);
  // The typed forms stand in the text, except the closing quote (148),
  // which only the stream turns into a typed one.
  const std::string closing = "\x94";
  EXPECT_EQ(e.editor_text,
            U("Gyakorló szöveg\r\nMásold le pontosan!\r\n*A \"régi") + closing +
                FixtureTyped().substr(8) + " ");
  ASSERT_GE(e.display_lines.size(), 4u);
  EXPECT_EQ(e.display_lines[0], U("Gyakorló szöveg"));
  EXPECT_EQ(e.display_lines[1], U("Másold le pontosan!"));
  EXPECT_EQ(e.display_lines[2],
            U("*A \"régi") + closing + U(" írógép - mondta a nagyapám - "));
  EXPECT_EQ(e.start_mark_line, 3);
  EXPECT_EQ(e.first_line_length,
            static_cast<int>(e.display_lines[2].size()) - 1);
  EXPECT_EQ(e.start_mark_offset, e.editor_text.find('*'));
  EXPECT_FALSE(e.start_mark_inserted);
  // Every display line fits the width, the mark aside; the table lines
  // hold no mark.
  for (const std::string& line : e.display_lines) {
    const std::size_t end = line.find_last_not_of(' ');
    const std::size_t mark = line.front() == '*' ? 1 : 0;
    EXPECT_LE(end == std::string::npos ? 0 : end + 1 - mark, 40u) << line;
  }
  ASSERT_GE(e.line_table.size(), 3u);
  EXPECT_EQ(e.line_table[2].substr(0, 7), U("A \"régi"));
  EXPECT_EQ(e.longest_line, 40);
  // The stream is what the student types, held twice.
  EXPECT_EQ(e.stream, FixtureTyped() + " " + FixtureTyped() + " ");
}

TEST(DownloadedText, QuotesDashesAndTheApostropheBecomeTyped) {
  EXPECT_EQ(ReplaceTypographicQuotes("\x84"
                                     "a\x93 \x96 \x97 \x92s \x94"),
            "\"a\" - - 's \x94");
  const DownloadedText text = AnalyseDownloadedText(FixturePayload(), 65);
  EXPECT_EQ(text.lines[2].substr(0, 9), U("*A \"régi") + "\x94");
}

TEST(DownloadedText, CountsTheDistinctWordsOfAllLines) {
  const DownloadedText text = AnalyseDownloadedText(
      {"Cim sor", "*Egy ketto, egy! Harom: ketto.", "cim Egy"}, 65);
  EXPECT_EQ(text.etalon_words,
            (std::vector<std::string>{"Cim", "sor", "Egy", "ketto", "egy",
                                      "Harom", "cim"}));
  EXPECT_EQ(text.word_count_status, U("A letöltött szöveg 7 szót tartalmaz"));
}

TEST(DownloadedText, AMarkAloneAndEmptyLinesAtTheEndAddNoSpaces) {
  const DownloadedText text = AnalyseDownloadedText(
      {"Cim", "*", "Elso sor", "masodik sor", "", " "}, 65);
  EXPECT_EQ(text.etalon.editor_text, "Cim\r\n*Elso sor masodik sor ");
  EXPECT_EQ(text.etalon.stream, "Elso sor masodik sor Elso sor masodik sor ");
}

TEST(DownloadedText, TheLineTableHoldsAtMost440Lines) {
  std::vector<std::string> payload = {"Hosszu"};
  payload.push_back("*" + std::string(18, 'a'));
  for (int i = 0; i < 600; ++i) payload.push_back(std::string(18, 'b'));
  const DownloadedText text = AnalyseDownloadedText(payload, 20);
  EXPECT_EQ(text.etalon.display_lines.size(), 602u);
  EXPECT_EQ(text.etalon.line_table.size(), 440u);
  EXPECT_EQ(text.etalon.line_table[1], std::string(18, 'a') + " ");
  EXPECT_EQ(text.etalon.longest_line, 18);
}

TEST(DownloadedText, WithoutAMarkThereIsNothingToCopy) {
  const DownloadedText text = AnalyseDownloadedText({"Cim", "Szoveg"}, 65);
  EXPECT_TRUE(text.etalon.stream.empty());
  EXPECT_EQ(text.etalon.start_mark_line, 0);
}

}  // namespace
}  // namespace billora
