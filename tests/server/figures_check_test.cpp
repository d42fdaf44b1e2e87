// The server evaluates every full upload against the copy text it served,
// with the desktop's evaluation: the boards and the CSV show its figures,
// figures an upload states otherwise are kept for the organiser and
// marked, a short upload's figures are preliminary until the full upload
// arrives, and figures no typist reaches are refused with their reason.

#include <memory>
#include <string>
#include <vector>

#include "engine/measures/grade.h"
#include "engine/online/upload_channel.h"
#include "server/lib/store/store.h"
#include "tests/server/server_fixture.h"
#include "tests/server/work_upload.h"

namespace billora::test {
namespace {

constexpr char kCompetitionPage[] = "/feltoltes/verseny";
constexpr char kPracticePage[] = "/feltoltes/gyakorlas";

// What a board row holds: "keystrokes|errors|net|speed|grade|check".
std::string RowFigures(const ResultRecord& r) {
  const auto number = [](const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : std::string("-");
  };
  return number(r.keystrokes) + "|" + number(r.errors) + "|" +
         number(r.net_keystrokes) + "|" + number(r.speed) + "|" +
         number(r.grade) + "|" + r.figures_check;
}

// The same of the desktop's own evaluation of the writing.
std::string DesktopFigures(const Writing& w, const std::string& check) {
  const TypedWriting typed = Type(w);
  const ScoreResult& score = typed.evaluation.score;
  return std::to_string(score.keystrokes) + "|" +
         std::to_string(typed.evaluation.tables.total_errors) + "|" +
         std::to_string(score.net_keystrokes) + "|" +
         std::to_string(score.keystrokes_per_minute) + "|" +
         (score.graded ? std::to_string(GradeNumber(score.grade_value,
                                                    w.correction_device))
                       : std::string("-")) +
         "|" + check;
}

std::string Utf8Message(const std::vector<std::string>& lines,
                        bool short_upload) {
  return Cp1250ToUtf8(UploadMessageText(lines, short_upload));
}

class FiguresCheck : public ServerFixture {
 protected:
  // Posts the message as the client does, with the contestant's proof on
  // the competition page.
  FormAnswer Send(const Writing& w, const std::string& message,
                  bool short_upload) {
    const std::string name = NameField(short_upload ? "_" : "", w);
    if (!w.competition) {
      return SubmitUploadForm(kPracticePage, kPracticeSenderEmail, name,
                              message);
    }
    return SubmitUploadForm(
        kCompetitionPage, kCompetitionSenderEmail, name, message,
        {{kUploadProofField, Proof(w.upload_id, name, message)}});
  }

  static bool Confirmed(const FormAnswer& answer) {
    return answer.status == 200 &&
           answer.page.body_text.find(kConfirmationMarker) != std::string::npos;
  }

  std::vector<ResultRow> Rows(const std::string& board) const {
    Expected<std::unique_ptr<Store>> store = Store::Open(database_.string());
    EXPECT_TRUE(store) << store.error();
    return store ? (*store)->AllResults(board) : std::vector<ResultRow>{};
  }

  // The row of an UploadId, "" when there is none.
  std::string Row(const std::string& board, const std::string& id) const {
    for (const ResultRow& row : Rows(board)) {
      if (row.record.upload_id == id) return RowFigures(row.record);
    }
    return "";
  }

  std::string Page(const std::string& path) const {
    const httplib::Result page = Get(path);
    return page && page->status == 200 ? page->body : "";
  }

  static Writing Contestant(const std::string& id, int keystrokes) {
    Writing w;
    w.student = "Verseny Vera";
    w.upload_id = id;
    w.competition = true;
    w.keystrokes = keystrokes;
    return w;
  }
};

TEST_F(FiguresCheck, ForgedFiguresShowTheServersFiguresAndTheMark) {
  // Net 99999 of 5 keystrokes at 5 a minute, proven by the contestant.
  const Writing forger = Contestant("VA1234", 1534);
  ASSERT_TRUE(
      Confirmed(Send(forger, ForgedMessage(forger, "99999 (5/0), 5"), false)));
  const Writing honest = Contestant("VB2025", 1634);
  ASSERT_TRUE(Confirmed(Send(honest, Message(honest, false), false)));

  EXPECT_EQ(Row("competition", "VA1234"), DesktopFigures(forger, "differs"));
  EXPECT_EQ(Row("competition", "VB2025"), DesktopFigures(honest, "checked"));
  const std::vector<ResultRow> rows = Rows("competition");
  ASSERT_EQ(rows.size(), 2u);
  // The honest writer ranks first; the forger's row keeps what was stated.
  EXPECT_EQ(rows[0].record.upload_id, "VB2025");
  EXPECT_EQ(rows[1].record.stated_figures, "99999 (5/0), 5");
  EXPECT_EQ(rows[0].record.stated_figures, "");

  const std::string board = Page("/eredmenyek/verseny");
  EXPECT_EQ(board.find("99999"), std::string::npos);
  EXPECT_NE(board.find("<td class=\"jelzes\">eltér a beküldöttől</td>"),
            std::string::npos)
      << board;
  EXPECT_NE(board.find("<td>ellenőrzött</td>"), std::string::npos);
  const std::string csv = Page("/eredmenyek/verseny.csv");
  EXPECT_NE(csv.find(",eltér a beküldöttől,\"99999 (5/0), 5\","),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find(",ellenőrzött,,"), std::string::npos) << csv;
}

TEST_F(FiguresCheck, FiguresNoTypistReachesAreRefusedWithTheirReason) {
  const Writing w = Contestant("VA1234", 1534);
  const std::vector<std::string> lines = PackageLines(w);
  const auto changed = [&](const std::string& from, const std::string& to) {
    std::vector<std::string> copy = lines;
    for (std::string& line : copy) {
      const std::size_t at = line.find(Utf8ToCp1250(from));
      if (at != std::string::npos) {
        line.replace(at, Utf8ToCp1250(from).size(), Utf8ToCp1250(to));
        return Utf8Message(copy, false);
      }
    }
    ADD_FAILURE() << "no " << from;
    return std::string();
  };
  const auto with_served_line = [&](std::int64_t writing_ms) {
    std::vector<std::string> copy = lines;
    ServedText served = ServedTextOf(w);
    served.writing_ms = writing_ms;
    copy[copy.size() - 3] = ServedTextLine(served);
    return Utf8Message(copy, false);
  };
  struct Case {
    const char* what;
    std::string message;
    bool short_upload;
    const char* reason;
  };
  const Case cases[] = {
      {"more keystrokes than the work holds",
       ForgedMessage(w, "99999 (99999/0), 153"), false,
       "több, mint amennyit a feltöltött munka tartalmaz"},
      {"a stated speed above the ceiling",
       ForgedMessage(w, "1234 (1534/3), 1201"), false,
       "sebesség (1201 leütés percenként) meghaladja"},
      {"a minute above the ceiling", changed("1. perc: ", "1. perc: 1201 "),
       false, "1. perc leütésszáma (1201"},
      {"a writing time that gives a speed above the ceiling",
       with_served_line(60'000 * 1534 / 1201), false,
       "a megadott írásidő alatt"},
      {"a served-text line that does not read",
       changed("; javitas: igen", "; javitas: talan"), false, "nem olvasható"},
      {"a short upload whose net count contradicts its own figures",
       Utf8Message(
           SplitPackageLines(Utf8ToCp1250(ForgedMessage(w, "99999 (5/0), 5"))),
           true),
       true, "nettó leütésszám nem egyezik"},
      {"a short upload with more than the category's time holds",
       Utf8Message(SplitPackageLines(
                       Utf8ToCp1250(ForgedMessage(w, "18001 (18001/0), 1000"))),
                   true),
       true, "a kategória idejében"},
  };
  for (const Case& c : cases) {
    const FormAnswer answer = Send(w, c.message, c.short_upload);
    EXPECT_EQ(answer.status, 422) << c.what;
    EXPECT_NE(answer.page.body_text.find(c.reason), std::string::npos)
        << c.what << ": " << answer.page.body_text;
  }
  // Nothing of them is kept, and the contestant may still upload.
  EXPECT_EQ(SubmissionCount(), 0);
  EXPECT_EQ(Get("/bq/jelzo/VA1234.txt")->status, 404);
  ASSERT_TRUE(Confirmed(Send(w, Message(w, false), false)));
  EXPECT_EQ(Row("competition", "VA1234"), DesktopFigures(w, "checked"));
}

TEST_F(FiguresCheck, AShortUploadIsPreliminaryUntilItsFullUploadArrives) {
  Writing w;
  w.student = "Őri Ödön";
  ASSERT_TRUE(Confirmed(Send(w, Message(w, true), true)));
  // The short upload's figures as stated, and no grade: it has none.
  EXPECT_EQ(Row("practice", w.upload_id), "1534|3|1234|153|-|preliminary");
  EXPECT_NE(
      Page("/eredmenyek/gyakorlas").find("<td class=\"jelzes\">előzetes</td>"),
      std::string::npos);
  ASSERT_TRUE(Confirmed(Send(w, Message(w, false), false)));
  EXPECT_EQ(Row("practice", w.upload_id), DesktopFigures(w, "checked"));
  EXPECT_EQ(Page("/eredmenyek/gyakorlas").find("előzetes"), std::string::npos);
}

// Works typed every way the desktop may have typed them: the board row
// shows what the desktop's evaluation counted, to the keystroke.
TEST_F(FiguresCheck, AFullUploadShowsTheDesktopsEvaluation) {
  std::vector<Writing> writings(6);
  writings[0].upload_id = "GY-00000001";
  // A wider typing line and a writing without the correction keys.
  writings[1].upload_id = "GY-00000002";
  writings[1].width = 75;
  writings[1].correction_device = false;
  writings[1].errors = 5;
  writings[1].keystrokes = 1210;
  // A name line the typing width breaks in the evaluation document.
  writings[2].upload_id = "GY-00000003";
  writings[2].student = "Szentgyörgyváry-Kovácsné Halmágyi Borbála Terézia";
  // Another language's practice text, and a short work with no grade.
  writings[3].upload_id = "GY-00000004";
  writings[3].language = "angol";
  writings[3].practice_text = 2;
  writings[3].keystrokes = 150;
  writings[3].speed = 75;
  // A contestant's competition text, and a writer without errors.
  writings[4] = Contestant("VC0007", 2042);
  writings[4].errors = 0;
  writings[4].speed = 204;
  // A writing too short for a keystroke speed.
  writings[5].upload_id = "GY-00000006";
  writings[5].keystrokes = 237;
  writings[5].errors = 1;
  writings[5].speed = 0;
  for (const Writing& w : writings) {
    ASSERT_TRUE(Confirmed(Send(w, Message(w, false), false))) << w.upload_id;
    EXPECT_EQ(Row(w.competition ? "competition" : "practice", w.upload_id),
              DesktopFigures(w, "checked"))
        << w.upload_id;
  }
}

TEST_F(FiguresCheck, APackageThatNamesNoTextIsCheckedWhereItsTextIsPlain) {
  // A competition upload: the competition text of its language.
  Writing contestant = Contestant("VA1234", 1534);
  contestant.names_text = false;
  ASSERT_TRUE(Confirmed(
      Send(contestant, ForgedMessage(contestant, "99999 (5/0), 5"), false)));
  // Without the writing time the speed is the stated one.
  const TypedWriting typed = Type(contestant);
  EXPECT_EQ(Row("competition", "VA1234"),
            std::to_string(typed.evaluation.score.keystrokes) + "|3|" +
                std::to_string(typed.evaluation.score.net_keystrokes) + "|5|" +
                std::to_string(
                    GradeNumber(typed.evaluation.score.grade_value, true)) +
                "|differs");
  // A practice upload: one of twelve texts, so its figures stay as stated.
  Writing practice;
  practice.names_text = false;
  ASSERT_TRUE(Confirmed(
      Send(practice, ForgedMessage(practice, "1200 (1500/3), 160"), false)));
  EXPECT_EQ(Row("practice", practice.upload_id), "1500|3|1200|160|-|unchecked");
  EXPECT_NE(Page("/eredmenyek/gyakorlas")
                .find("<td class=\"jelzes\">nem ellenőrzött</td>"),
            std::string::npos);
}

}  // namespace
}  // namespace billora::test
