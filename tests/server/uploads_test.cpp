// Uploads through the real upload pages, filled in and submitted the way
// the client does it, and what they leave on the server: stored rows, the
// results boards and the contestant markers.

#include <string>
#include <vector>

#include "engine/online/upload_channel.h"
#include "engine/text/cp1250.h"
#include "tests/server/server_fixture.h"
#include "tests/server/work_upload.h"

namespace billora::test {
namespace {

using Uploads = ServerFixture;

// An answer counts as confirmed only when the status is 200 and the parsed page text holds the
// confirmation marker, so a 200 page without the marker still fails.
bool Confirmed(const FormAnswer& answer) {
  return answer.status == 200 &&
         answer.page.body_text.find(kConfirmationMarker) != std::string::npos;
}

TEST_F(Uploads, EveryUploadPageHasTheThreeFieldsInItsFirstForm) {
  for (const char* path :
       {"/feltoltes/gyakorlas", "/feltoltes/verseny", "/feltoltes/teszt"}) {
    const httplib::Result page = Get(path);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    // The page's own URL is the base and its Content-Type header goes along, so the document is
    // decoded with the charset the server declares.
    HtmlDocument document = ParseHtmlDocument(
        page->body, Base() + path, page->get_header_value("Content-Type"));
    ASSERT_FALSE(document.forms.empty()) << path;
    for (const char* field : {"email", "name", "message"}) {
      EXPECT_NE(document.forms[0].Element(field), nullptr) << path << field;
    }
    // The marker is only ever in an answer, never in the form page.
    EXPECT_EQ(document.body_text.find(kConfirmationMarker), std::string::npos);
  }
}

TEST_F(Uploads, TestUploadIsConfirmedAndStoredWithoutAResult) {
  // The name goes through its CP1250 form and SetNoEkezet with the same 50 that NameField uses, so
  // the stored name is expected without accents while the message keeps them.
  const std::string name = Cp1250ToUtf8(
      SetNoEkezet(Utf8ToCp1250("Teszt-2.8.2 Árvíztűrő Tükörfúrógép"), 50));
  const std::string summary =
      "Árvíztűrő Tükörfúrógép, Bolyai János Gimnázium, Kecskemét";
  const FormAnswer answer =
      SubmitUploadForm("/feltoltes/teszt", kTestUploadEmail, name, summary);
  ASSERT_TRUE(Confirmed(answer)) << answer.status << answer.page.body_text;

  // The single test upload leaves exactly one submission row.
  EXPECT_EQ(SubmissionCount(), 1);
  // Both page and kind must read 'test', and the message must match the summary character for
  // character, accents included.
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM submissions WHERE page='test' "
                        "AND kind='test' AND name='Teszt-2.8.2 Arvizturo "
                        "Tukorfurogep' AND message='" +
                        summary + "'"),
            1);
  // A test upload never reaches a results board.
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM results"), 0);
}

// The short upload's name field starts with "_" and carries the short message; the full one has no
// prefix and carries the whole package.
TEST_F(Uploads, ShortThenFullPracticeUploadGiveOneRowWithTheFigures) {
  Writing writing;
  writing.student = "Őri Ödön";
  const FormAnswer short_answer =
      SubmitUploadForm("/feltoltes/gyakorlas", kPracticeSenderEmail,
                       NameField("_", writing), Message(writing, true));
  ASSERT_TRUE(Confirmed(short_answer));
  const FormAnswer full_answer =
      SubmitUploadForm("/feltoltes/gyakorlas", kPracticeSenderEmail,
                       NameField("", writing), Message(writing, false));
  ASSERT_TRUE(Confirmed(full_answer));

  // Of the two uploads only one row has kind 'short'; the other is the full one.
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM submissions WHERE "
                        "page='practice' AND kind='short'"),
            1);
  // Casting to BLOB makes SQLite count bytes rather than characters, so equality with the UTF-8
  // message's size shows the bytes were stored unchanged.
  EXPECT_EQ(
      QueryNumber("SELECT length(CAST(message AS BLOB)) FROM submissions WHERE "
                  "kind='full'"),
      static_cast<long long>(Message(writing, false).size()));
  // The full upload's message is the whole package, stored as sent.
  const httplib::Result board = Get("/eredmenyek/gyakorlas");
  ASSERT_TRUE(board);
  const HtmlDocument page = ParseHtmlDocument(
      board->body, Base(), board->get_header_value("Content-Type"));
  // Name with its accents (from the package), category label, language,
  // keystrokes, errors, net keystrokes, speed, minutes.
  EXPECT_NE(page.body_text.find("Őri Ödön"), std::string::npos)
      << page.body_text;
  // These figures are the Writing defaults, typed so that the evaluation counts exactly them.
  for (const char* cell : {"Középiskola", "magyar", "1534", "1234", "153"}) {
    EXPECT_NE(page.body_text.find(cell), std::string::npos) << cell;
  }
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM results WHERE board='practice' "
                        "AND upload_id='GY-12345678' AND rank=2 AND "
                        "keystrokes=1534 AND errors=3 AND net_keystrokes=1234 "
                        "AND speed=153 AND minutes=10"),
            1);
  // Nothing on the competition board.
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM results WHERE "
                        "board='competition'"),
            0);
}

// The three writers differ in keystrokes (1000, 1100 and 1200) so that each results row can be
// matched to its own writer.
TEST_F(Uploads, WritersSharingAnUploadIdKeepARowEach) {
  // Posted as curl would: the UploadId is the time of the writing, and
  // these three wrote in the same millisecond. The third name line is cut
  // in the short upload's name field.
  std::vector<Writing> writers(3);
  writers[0].student = "Kis Anna";
  writers[1].student = "Nagy Bea";
  writers[2].student = "Szőke Tünde Boglárka Terézia";
  for (std::size_t i = 0; i < writers.size(); ++i) {
    writers[i].upload_id = "GY-15936768";
    writers[i].keystrokes = 1000 + 100 * static_cast<int>(i);
  }
  // The field is capped at 50 characters and the cut falls in the name, not the suffix: "_" and
  // "Szoke Tunde Boglarka Ter" take 25, " (GY-15936768)" 14 and "-magyar-KOZ" 11.
  ASSERT_EQ(NameField("_", writers[2]),
            "_Szoke Tunde Boglarka Ter (GY-15936768)-magyar-KOZ");
  // All three short uploads go first, then all three full ones, so each full upload arrives after
  // the other writers' uploads under the same id.
  for (const bool short_upload : {true, false}) {
    for (const Writing& w : writers) {
      // Posted straight to the page as a url-encoded form, without fetching or filling the form
      // page.
      const httplib::Result answer = Client().Post(
          "/feltoltes/gyakorlas",
          httplib::Params{{"email", kPracticeSenderEmail},
                          {"name", NameField(short_upload ? "_" : "", w)},
                          {"message", Message(w, short_upload)}});
      ASSERT_TRUE(answer);
      ASSERT_EQ(answer->status, 200) << w.student;
      ASSERT_NE(answer->body.find(kConfirmationMarker), std::string::npos);
    }
  }
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM results"), 3);
  for (const Writing& w : writers) {
    // The full, accented name is found even for the writer whose name field was cut, so the
    // results name comes from the package and not from the name field.
    EXPECT_EQ(QueryNumber("SELECT count(*) FROM results WHERE name = '" +
                          w.student + "' AND rank = 2 AND keystrokes = " +
                          std::to_string(w.keystrokes)),
              1)
        << w.student;
  }
}

// Both writings keep the default figures, so only the names and upload ids set them apart.
TEST_F(Uploads, ResultsBoardShowsEqualResultsInUploadOrderAndEscapesNames) {
  Writing first;
  first.student = "Első <b>Bence</b>";
  first.upload_id = "GY-00000001";
  Writing second;
  second.student = "Második \"Dóra\" & <script>alert(1)</script>";
  second.upload_id = "GY-00000002";
  for (const Writing& w : {first, second}) {
    ASSERT_TRUE(
        Confirmed(SubmitUploadForm("/feltoltes/gyakorlas", kPracticeSenderEmail,
                                   NameField("", w), Message(w, false))));
  }
  // No status is checked here; the checks below fail if the board lacks the escaped names.
  const std::string html = Get("/eredmenyek/gyakorlas")->body;
  // Neither the raw script tag nor the raw bold tag may appear; both names must show up
  // HTML-escaped.
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_EQ(html.find("<b>Bence"), std::string::npos);
  const std::size_t newest = html.find(
      "Második &quot;Dóra&quot; &amp; &lt;script&gt;alert(1)&lt;/script&gt;");
  const std::size_t oldest = html.find("Első &lt;b&gt;Bence&lt;/b&gt;");
  ASSERT_NE(newest, std::string::npos);
  ASSERT_NE(oldest, std::string::npos);
  // The same figures: the earlier upload ranks first.
  EXPECT_LT(oldest, newest);
}

TEST_F(Uploads, CompetitionUploadWritesTheContestantsMarker) {
  Writing writing;
  writing.upload_id = "VA1234";
  writing.competition = true;
  writing.marks = "L";
  // Before any upload the contestant's marker file does not exist.
  EXPECT_EQ(Get("/bq/jelzo/VA1234.txt")->status, 404);

  const std::string name = NameField("", writing);
  const std::string message = Message(writing, false);
  // The proof is computed under the sample contestant's key over exactly the name and message
  // strings posted with it.
  const FormAnswer answer =
      SubmitUploadForm("/feltoltes/verseny", kCompetitionSenderEmail, name,
                       message, {{"proof", Proof("VA1234", name, message)}});
  ASSERT_TRUE(Confirmed(answer));

  const httplib::Result marker = Get("/bq/jelzo/VA1234.txt");
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->status, 200);
  EXPECT_GT(marker->body.size(), 5u);  // the client's "already written"
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM results WHERE "
                        "board='competition' AND upload_id='VA1234' AND "
                        "marks='L'"),
            1);
  // Another contestant is not marked.
  EXPECT_EQ(Get("/bq/jelzo/VB2025.txt")->status, 404);
  const std::string board = Get("/eredmenyek/verseny")->body;
  // "Kiss Anna" is the default student of Writing.
  EXPECT_NE(board.find("Kiss Anna"), std::string::npos);
}

// The writing is a competition one under a listed id, but it goes to the practice page.
TEST_F(Uploads, APracticeUploadOfAListedIdWritesNoMarker) {
  Writing writing;
  writing.upload_id = "VB2025";
  writing.competition = true;
  ASSERT_TRUE(Confirmed(
      SubmitUploadForm("/feltoltes/gyakorlas", kCompetitionSenderEmail,
                       NameField("", writing), Message(writing, false))));
  // Only an upload through the competition page leaves a marker.
  EXPECT_EQ(Get("/bq/jelzo/VB2025.txt")->status, 404);
}

TEST_F(Uploads, ManualUploadAndMultipartAndCp1250BodiesAreAccepted) {
  Writing writing;
  writing.student = "Kézi Feltöltő";
  writing.upload_id = "GY-87654321";
  // The "-" prefix together with the manual upload address is what the query below expects to be
  // stored as kind 'manual'.
  ASSERT_TRUE(Confirmed(
      SubmitUploadForm("/feltoltes/gyakorlas", kManualUploadEmail,
                       NameField("-", writing), Message(writing, false))));
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM submissions WHERE "
                        "kind='manual'"),
            1);

  // A multipart body, with the name line written by hand rather than made by NameField.
  httplib::MultipartFormDataItems items = {
      {"email", kPracticeSenderEmail, "", ""},
      {"name", "Multipart Mari (GY-11111111)-angol-FELN", "", ""},
      {"message", Message(writing, false), "", ""}};
  const httplib::Result multipart =
      Client().Post("/feltoltes/gyakorlas", items);
  ASSERT_TRUE(multipart);
  EXPECT_EQ(multipart->status, 200);
  EXPECT_NE(multipart->body.find(kConfirmationMarker), std::string::npos);

  // A client that sends its own code page: "ő" is byte 245 in CP1250.
  const httplib::Result cp1250 = Client().Post(
      "/feltoltes/teszt", "email=a%40b&name=Teszt+Gy%F5z%F5&message=x",
      "application/x-www-form-urlencoded");
  ASSERT_TRUE(cp1250);
  EXPECT_EQ(cp1250->status, 200);
  // The query matches the name in its UTF-8 form, so the server converted it from CP1250 before
  // storing it.
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM submissions WHERE "
                        "name='Teszt Győző'"),
            1);
}

}  // namespace
}  // namespace billora::test
