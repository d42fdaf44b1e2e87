/*
 * Builds a package the way the desktop does after evaluating a writing, reads it back with
 * ReadPackagedWork and evaluates it again, expecting the same header, typed text, minute counts
 * and scores. Package feeds each Typing scenario into test::BuildEvaluatedPackage with a fixed
 * payload, header form and served text. It keeps the package lines, the header lines, the typed
 * text and the desktop's own Evaluation for comparison. Other tests cut or corrupt those lines to
 * see the reader refuse them, and check how KeystrokeCapacity weighs characters.
 */
#include "engine/online/packaged_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/measures/evaluation_document.h"
#include "engine/measures/evaluation_rules.h"
#include "engine/online/copy_text_header.h"
#include "engine/online/downloaded_text.h"
#include "engine/online/work_package.h"
#include "engine/records/evaluation_files.h"
#include "engine/records/work_header.h"
#include "engine/shell/styled_document.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "tests/support/evaluated_package.h"

namespace billora {
namespace {

// Turns UTF-8 source literals into CP1250, the form in which payload, names and typed text are
// built and compared.
std::string U(const std::string& utf8) { return Utf8ToCp1250(utf8); }

// The four lines the writing is copied from; the re-evaluation analyses these same lines again at
// width 65.
const std::vector<std::string> kPayload = {
    U("Az írógéptől a képernyőig"),
    U("*Régen minden hivatalban írógépek kattogtak. A gépírók tíz ujjal, "
      "vakon"),
    U("írtak, és egy jó gépíró percenként háromszáz leütésnél is többet ért "
      "el."),
    U("Ma a képernyő előtt ülünk, de a tízujjas írás ugyanúgy hasznos, "
      "mint régen."),
};

// One writing scenario. what only labels failure messages. width goes into both the writing and
// the served text, and so does correction_device, which also reaches the scoring. clock_changed
// goes only into the writing.
struct Typing {
  const char* what;
  std::string name;
  std::string typed;  // UTF-8, CR LF where Enter was pressed
  int width;
  bool clock_changed;
  bool correction_device;
};

// What a test needs from a built package: its lines, the header lines expected back, the CP1250
// typed text, and the desktop's evaluation to compare scores against.
struct Packaged {
  std::vector<std::string> lines;
  std::vector<std::string> header_lines;
  std::string typed;
  Evaluation desktop;
};

// The package of a writing as the desktop makes it after its evaluation.
Packaged Package(const Typing& t) {
  test::PackagedWriting writing;
  writing.payload = kPayload;
  CopyTextHeaderInput form;
  form.name = U(t.name);
  form.category_label = U("Felnőtt");
  form.school = U("Petőfi Sándor Gimnázium");
  writing.header_form = test::DownloadedHeaderForm(form);
  writing.end_time = "2026.03.15. 9:06:07";
  writing.clock_changed = t.clock_changed;
  writing.typed = U(t.typed);
  writing.width = t.width;
  // The duration is in days: 61,234 ms divided by the 86,400,000 ms of a day, the same writing
  // time the served text carries as writing_ms.
  writing.scoring.work_duration_days = 61'234 / 86'400'000.0;
  writing.scoring.timed_writing = true;
  writing.scoring.correction_device = t.correction_device;
  // A single minute entry holding every typed byte, so the reader must return exactly one minute
  // count, equal to typed.size().
  writing.scoring.minutes = {{static_cast<int>(writing.typed.size()), 0, ""}};
  writing.scoring.online_text = true;
  writing.name_line = U(t.name) + " (GY-12345678)-magyar-FELN";
  ServedText served;
  served.number = 6;
  served.width = t.width;
  served.writing_ms = 61'234;
  served.correction_device = t.correction_device;
  writing.served_text = served;
  test::EvaluatedPackage built = test::BuildEvaluatedPackage(writing);

  Packaged p;
  p.lines = std::move(built.lines);
  p.header_lines = std::move(built.header.header_lines);
  p.typed = writing.typed;
  p.desktop = std::move(built.evaluation);
  return p;
}

TEST(PackagedWork, ReadBackItIsEvaluatedAsTheDesktopEvaluatedIt) {
  const std::string typed =
      "Régen minden hivatalban írógépek kattogtak. A gépírók tíz ujjal, vakon "
      "írtak, és egy jó gépíró percenként háromszáz leütésnél is többet ért "
      "el. Ma a képernyő elött ülünk, de a tízujjas írás";
  const Typing typings[] = {
      {"a flowing copy", "Kiss Anna", typed, 65, false, true},
      {"a wider line without the correction keys", "Kiss Anna", typed, 75,
       false, false},
      {"a clock changed during the writing", "Kiss Anna", typed, 65, true,
       true},
      {"a name line wider than the typing line",
       "Szentgyörgyváry-Kovácsné Halmágyi Borbála Terézia", typed, 65, false,
       true},
      {"a misspelt word and an Enter pressed mid-text", "Kiss Anna",
       "Régen minden hivatalban írógépek katogtak.\r\nA gépírók tíz ujjal, "
       "vakon írtak, és egy jó gépíró",
       65, false, true},
  };
  for (const Typing& t : typings) {
    const Packaged p = Package(t);
    ASSERT_TRUE(p.desktop.evaluated.ok()) << t.what;
    const Expected<PackagedWork> work = ReadPackagedWork(p.lines);
    ASSERT_TRUE(work) << t.what << ": " << work.error();
    EXPECT_EQ(work->header_lines, p.header_lines) << t.what;
    EXPECT_EQ(work->typed_text, p.typed) << t.what;
    ASSERT_TRUE(work->served_text) << t.what;
    EXPECT_EQ(work->served_text->width, t.width);
    EXPECT_EQ(work->minute_counts,
              std::vector<int>{static_cast<int>(p.typed.size())})
        << t.what;

    // The etalon is rebuilt from the payload at width 65 for every scenario, the width-75 one
    // included; the work's own width comes from served_text through settings.
    const DownloadedText text = AnalyseDownloadedText(kPayload, 65);
    PackagedEvaluationSettings settings;
    settings.width = work->served_text->width;
    settings.writing_ms = work->served_text->writing_ms;
    settings.correction_device = work->served_text->correction_device;
    const Evaluation again = EvaluatePackagedWork(
        *work, text.etalon.editor_text, text.etalon.stream, settings);
    ASSERT_TRUE(again.evaluated.ok()) << t.what;
    EXPECT_EQ(again.score.keystrokes, p.desktop.score.keystrokes) << t.what;
    EXPECT_EQ(again.tables.total_errors, p.desktop.tables.total_errors)
        << t.what;
    EXPECT_EQ(again.score.net_keystrokes, p.desktop.score.net_keystrokes)
        << t.what;
    EXPECT_EQ(again.score.keystrokes_per_minute,
              p.desktop.score.keystrokes_per_minute)
        << t.what;
    EXPECT_EQ(again.score.grade_text, p.desktop.score.grade_text) << t.what;
    EXPECT_EQ(again.score.summary_rows, p.desktop.score.summary_rows) << t.what;
  }
}

// Four damaged packages must each fail with kInvalid. The first keeps the first 8 and last 3 lines
// and drops everything between. The second overwrites the third line from the end. The third has
// no line starting with the finish-time prefix. The fourth is just four lines of x.
TEST(PackagedWork, APackageWithoutItsWorkIsNotRead) {
  const Packaged p =
      Package({"", "Kiss Anna", "Régen minden hivatalban írógépek kattogtak.",
               65, false, true});
  std::vector<std::string> no_evaluation(p.lines.begin(), p.lines.begin() + 8);
  no_evaluation.insert(no_evaluation.end(), p.lines.end() - 3, p.lines.end());
  std::vector<std::string> broken_line = p.lines;
  broken_line[broken_line.size() - 3] = "Etalon: f06; szelesseg: 65";
  std::vector<std::string> no_times = p.lines;
  for (std::string& line : no_times) {
    if (line.starts_with("Dolgozat befejezve: ")) line = "Dolgozat";
  }
  for (const auto& lines : {no_evaluation, broken_line, no_times,
                            std::vector<std::string>(4, "x")}) {
    const Expected<PackagedWork> work = ReadPackagedWork(lines);
    ASSERT_FALSE(work);
    EXPECT_EQ(work.error_kind(), ErrorKind::kInvalid);
  }
  // A package of a client that named no text reads all the same.
  std::vector<std::string> old = p.lines;
  // Erasing the third line from the end, the one broken_line overwrote, leaves a package with no
  // served_text that still yields the same typed text.
  old.erase(old.end() - 3);
  const Expected<PackagedWork> work = ReadPackagedWork(old);
  ASSERT_TRUE(work) << work.error();
  EXPECT_FALSE(work->served_text);
  EXPECT_EQ(work->typed_text, p.typed);
}

// The expected total adds up as 2 + 1 + 3 + 2 for the four characters, 2 for the CR LF line end,
// and 2 for a and b together.
TEST(PackagedWork, CapacityWeighsEveryCharacterAndTwoPerLineEnd) {
  // "Á" 2, "é" 1, "…" 3, "?" 2, a line end 2.
  EXPECT_EQ(KeystrokeCapacity(U("Áé…?\r\nab")), 2 + 1 + 3 + 2 + 2 + 2);
  EXPECT_EQ(KeystrokeCapacity(""), 0);
}

}  // namespace
}  // namespace billora
