// Reading the client's uploads: the name line, the figures and the kind.

#include "server/lib/uploads/upload_analysis.h"

#include <gtest/gtest.h>

#include "tests/server/work_upload.h"

namespace billora {
namespace {

// The student may contain parentheses before the one holding the id. "-v-" marks competition, and
// the category may be empty or contain hyphens. An unknown language, a missing hyphen after ")",
// an empty or unclosed id, or a name with no id are all rejected.
TEST(UploadAnalysis, NameLineShapes) {
  struct Case {
    const char* text;
    bool parses;
    const char* student;
    const char* id;
    bool competition;
    const char* language;
    const char* category;
  };
  const Case cases[] = {
      {"Kiss Anna (GY-12345678)-magyar-KOZ", true, "Kiss Anna", "GY-12345678",
       false, "magyar", "KOZ"},
      {"Kiss Anna (VA1234)-v-angol-PROF", true, "Kiss Anna", "VA1234", true,
       "angol", "PROF"},
      {"Nagy (ifj.) Béla (VB2025)-v-nemet-", true, "Nagy (ifj.) Béla", "VB2025",
       true, "nemet", ""},
      {"Kategória-kód (GY-1)-magyar-A-B", true, "Kategória-kód", "GY-1", false,
       "magyar", "A-B"},
      {"Kiss Anna (GY-12345678)-spanyol-KOZ", false, "", "", false, "", ""},
      {"Kiss Anna (GY-12345678)magyar-KOZ", false, "", "", false, "", ""},
      {"Kiss Anna () -magyar-KOZ", false, "", "", false, "", ""},
      {"Kiss Anna (GY-1", false, "", "", false, "", ""},
      {"Teszt-2.8.2 Kiss Anna", false, "", "", false, "", ""},
  };
  for (const Case& c : cases) {
    const std::optional<NameLine> line = ParseNameLine(c.text);
    ASSERT_EQ(line.has_value(), c.parses) << c.text;
    if (!line) continue;
    EXPECT_EQ(line->student, c.student) << c.text;
    EXPECT_EQ(line->upload_id, c.id) << c.text;
    EXPECT_EQ(line->competition, c.competition) << c.text;
    EXPECT_EQ(line->language, c.language) << c.text;
    EXPECT_EQ(line->category, c.category) << c.text;
  }
}

// The full and the short upload of one writing must yield the same writer. Accents are dropped,
// and the full upload's name is cut to what the short field keeps, e.g. "Szoke Tunde Boglarka
// Ter".
TEST(UploadAnalysis, EveryUploadOfAWritingNamesTheSameWriter) {
  struct Case {
    const char* student;
    const char* upload_id;
    bool competition;
    const char* writer;
  };
  const Case cases[] = {
      {"Kis Anna", "GY-15936768", false, "Kis Anna"},
      {"Őri Ödön", "GY-15936768", false, "Ori Odon"},
      // The short upload's field is cut before the parenthesis.
      {"Szőke Tünde Boglárka Terézia", "GY-15936768", false,
       "Szoke Tunde Boglarka Ter"},
      {"Nagy (ifj.) Béla", "VB2025", true, "Nagy (ifj.) Bela"},
  };
  for (const Case& c : cases) {
    test::Writing writing;
    writing.student = c.student;
    writing.upload_id = c.upload_id;
    writing.competition = c.competition;
    const std::string full_line = test::NameLine(writing);
    const std::string short_field = test::NameField("_", writing);
    const std::optional<NameLine> full = ParseNameLine(full_line);
    // The field begins with the one-character "_" prefix, which is skipped before parsing.
    const std::optional<NameLine> short_one =
        ParseNameLine(std::string_view(short_field).substr(1));
    ASSERT_TRUE(full && short_one) << c.student;
    EXPECT_EQ(WriterOf(*full), c.writer) << c.student;
    EXPECT_EQ(WriterOf(*short_one), c.writer) << c.student;
  }
}

// The shape is net, then (keystrokes/errors), a comma and the speed. Extra spaces before the net
// are accepted. A missing comma, a non-numeric net or a missing colon are rejected.
TEST(UploadAnalysis, FiguresOfThePreliminaryResult) {
  const auto figures = ParseResultFigures(
      "Nettó leütés: 1234 (1534/3), 153 leütés percenként - magyar gépíró "
      "verseny");
  ASSERT_TRUE(figures);
  EXPECT_EQ(figures->net_keystrokes, 1234);
  EXPECT_EQ(figures->keystrokes, 1534);
  EXPECT_EQ(figures->errors, 3);
  EXPECT_EQ(figures->speed, 153);
  EXPECT_TRUE(ParseResultFigures("Nettó leütés:    0 (80/9), 8 leütés"));
  EXPECT_FALSE(ParseResultFigures("Nettó leütés: 12 (15/3) 153 leütés"));
  EXPECT_FALSE(ParseResultFigures("Nettó leütés: x (15/3), 1 leütés"));
  EXPECT_FALSE(ParseResultFigures("no colon here"));
}

// The name's prefix and the page decide the kind. Only the short message loses the accents, giving
// "Ori Odon", and only the full message carries minutes and marks.
TEST(UploadAnalysis, KindsAndWhereTheFactsComeFrom) {
  test::Writing writing;
  writing.student = "Őri Ödön";
  writing.marks = "RL";
  writing.minutes = 15;
  struct Case {
    UploadPage page;
    std::string name;
    bool short_message;
    UploadKind kind;
    const char* student;  // accents survive only through the message
    bool minutes;
  };
  const Case cases[] = {
      {UploadPage::kPractice, test::NameField("_", writing), true,
       UploadKind::kShort, "Ori Odon", false},
      {UploadPage::kPractice, test::NameField("", writing), false,
       UploadKind::kFull, "Őri Ödön", true},
      {UploadPage::kCompetition, test::NameField("-", writing), false,
       UploadKind::kManual, "Őri Ödön", true},
  };
  for (const Case& c : cases) {
    Submission submission;
    submission.page = c.page;
    submission.name = c.name;
    submission.message = test::Message(writing, c.short_message);
    const UploadFacts facts = AnalyseUpload(submission);
    EXPECT_EQ(facts.kind, c.kind) << c.name;
    ASSERT_TRUE(facts.name_line) << c.name;
    EXPECT_EQ(facts.name_line->student, c.student);
    EXPECT_EQ(facts.name_line->upload_id, "GY-12345678");
    ASSERT_TRUE(facts.figures) << c.name;
    EXPECT_EQ(facts.figures->keystrokes, 1534);
    EXPECT_EQ(facts.minutes.has_value(), c.minutes) << c.name;
    if (c.minutes) {
      EXPECT_EQ(*facts.minutes, 15);
      EXPECT_EQ(facts.marks, "RL");
    }
  }
  Submission test_upload;
  test_upload.page = UploadPage::kTest;
  test_upload.name = "Teszt-2.8.2 Kiss Anna (GY-1)-magyar-A";
  // On the test page the kind is kTest, and no name line is read even though the name contains one
  // after its prefix.
  EXPECT_EQ(AnalyseUpload(test_upload).kind, UploadKind::kTest);
  EXPECT_FALSE(AnalyseUpload(test_upload).name_line);
}

}  // namespace
}  // namespace billora
