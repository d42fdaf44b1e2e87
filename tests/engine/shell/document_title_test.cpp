/*
 * Tests DocumentTitle, which picks the window title from the document path and a TitleContext, or
 * gives no value when the current title must stay. Each TitleCase row sets the path, teacher mode,
 * the practice-text title and the online flag, while the test body fixes the other context fields.
 * Unnamed documents give the program title and the work file keeps the title. Internet.txt and the
 * first evaluation copy show a practice title or a fixed label with the student name. Other files
 * show their file name with the title name, or with the program name in teacher mode.
 */
#include "engine/shell/document_title.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace billora {
namespace {

struct TitleCase {
  const char* name;
  const char* path;
  bool teacher_mode;
  const char* practice_text_title;
  bool online_text;
  std::optional<std::string> title;
};

class DocumentTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(DocumentTitleTest, FollowsTheTitleRule) {
  const TitleCase& c = GetParam();
  TitleContext context;
  context.work_file = "/tmp/Temp.RTF";
  context.title_name = "Kiss Anna   9.A";
  context.student_name = "Kiss Anna";
  context.practice_text_title = c.practice_text_title;
  context.teacher_mode = c.teacher_mode;
  context.online_text = c.online_text;
  EXPECT_EQ(DocumentTitle(c.path, context), c.title);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DocumentTitleTest,
    ::testing::Values(
        TitleCase{"Unnamed", "N\xE9vtelen", false, "", false,
                  std::string(" Billora_Doda - 2.8.2")},
        TitleCase{"UnnamedWithoutAccent", "/d/Nevtelen.rtf", true, "", false,
                  std::string(" Billora_Doda - 2.8.2")},
        // The anonymous names win even over an online text's name.
        TitleCase{"UnnamedOnline", "/d/N\xE9vtelen_1.rtf", false, "Mese", false,
                  std::string(" Billora_Doda - 2.8.2")},
        TitleCase{"OrdinaryFileOfAStudent", "/d/munka/level.rtf", false, "",
                  false, std::string("level.rtf - Kiss Anna   9.A")},
        TitleCase{"OrdinaryFileOfATeacher", "/d/munka/level.rtf", true, "",
                  false, std::string("level.rtf - Billora_Doda")},
        TitleCase{"BackslashFolders", "C:\\adat\\level.rtf", false, "", false,
                  std::string("level.rtf - Kiss Anna   9.A")},
        TitleCase{"WorkFileKeepsTheTitle", "/tmp/Temp.RTF", false, "", false,
                  std::nullopt},
        TitleCase{"PracticeText", "/tmp/Internet.txt", false, "Mese", true,
                  std::string("Mese - Kiss Anna")},
        TitleCase{"CompetitionText", "/tmp/Internet.txt", true, "", false,
                  std::string("VERSENY - Kiss Anna")},
        TitleCase{"FirstEvaluationCopy", "/tmp/KA_1.rtf", false, "", true,
                  std::string("VERSENY - Kiss Anna")},
        // A student's own first backup copy at a classroom station.
        TitleCase{"FirstBackupCopyOfAClassroomWork", "/d/DOLGOZAT/KA_1.rtf",
                  false, "", false, std::string("KA_1.rtf - Kiss Anna   9.A")}),
    [](const ::testing::TestParamInfo<TitleCase>& info) {
      // The row's name becomes the gtest parameter name, so it must be unique and use only
      // letters, digits and underscores.
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace billora
