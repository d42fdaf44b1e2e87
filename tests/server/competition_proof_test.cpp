// Competition uploads prove their contestant: only an upload whose "proof"
// is right under the contestant's upload key reaches the board or writes a
// marker; anything else is refused and changes nothing. A result improves
// only in kind, and the same upload sent again is stored once.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/online/upload_channel.h"
#include "engine/online/upload_proof.h"
#include "tests/server/school_contestants.h"
#include "tests/server/server_fixture.h"
#include "tests/server/work_upload.h"

namespace billora::test {
namespace {

constexpr char kCompetitionPage[] = "/feltoltes/verseny";

class CompetitionProof : public ServerFixture {
 protected:
  // A competition upload as the client makes it, with the proof under
  // `key_id`'s key (the writer's own by default).
  FormAnswer Send(const Writing& writing, bool short_upload,
                  const std::string& key_id = "") {
    const std::string name = NameField(short_upload ? "_" : "", writing);
    const std::string message = Message(writing, short_upload);
    return SubmitUploadForm(
        kCompetitionPage, kCompetitionSenderEmail, name, message,
        {{kUploadProofField,
          Proof(key_id.empty() ? writing.upload_id : key_id, name, message)}});
  }

  static bool Confirmed(const FormAnswer& answer) {
    return answer.status == 200 &&
           answer.page.body_text.find(kConfirmationMarker) != std::string::npos;
  }

  // The competition board's row of an ID: "rank/keystrokes", or "-".
  std::string Row(const std::string& id) const {
    const long long rank = QueryNumber(
        "SELECT rank FROM results WHERE board='competition' AND upload_id='" +
        id + "'");
    if (rank < 0) return "-";
    return std::to_string(rank) + "/" +
           std::to_string(QueryNumber(
               "SELECT keystrokes FROM results WHERE board='competition' AND "
               "upload_id='" +
               id + "'"));
  }

  // The marker as served ("" for none).
  std::string Marker(const std::string& id) const {
    const httplib::Result marker = Get("/bq/jelzo/" + id + ".txt");
    return marker && marker->status == 200 ? marker->body : "";
  }

  static Writing Contestant(const std::string& id, int keystrokes = 1534) {
    Writing writing;
    writing.student = "Verseny Vera";
    writing.upload_id = id;
    writing.competition = true;
    writing.keystrokes = keystrokes;
    return writing;
  }
};

TEST_F(CompetitionProof, OnlyTheCompetitionPageAsksForAProof) {
  for (const auto& [path, has_proof] : {std::pair{"/feltoltes/verseny", true},
                                        {"/feltoltes/gyakorlas", false},
                                        {"/feltoltes/teszt", false}}) {
    const httplib::Result page = Get(path);
    ASSERT_TRUE(page);
    HtmlDocument document = ParseHtmlDocument(
        page->body, Base() + path, page->get_header_value("Content-Type"));
    ASSERT_FALSE(document.forms.empty());
    const FormControl* proof = document.forms[0].Element(kUploadProofField);
    EXPECT_EQ(proof != nullptr, has_proof) << path;
  }
}

TEST_F(CompetitionProof, ForgedUploadsGet403AndLeaveBoardAndMarkersAlone) {
  // VA1234 has sent a short upload; VB2025 nothing yet.
  const Writing va = Contestant("VA1234", 999);
  ASSERT_TRUE(Confirmed(Send(va, true)));
  const std::string va_marker = Marker("VA1234");
  ASSERT_GT(va_marker.size(), 5u);
  const long long submissions = SubmissionCount();

  const Writing va_full = Contestant("VA1234", 1999);
  const std::string va_name = NameField("", va_full);
  const std::string va_message = Message(va_full, false);
  const Writing vb = Contestant("VB2025", 1999);
  const std::string vb_name = NameField("", vb);
  const std::string vb_message = Message(vb, false);
  const Writing unlisted = Contestant("ZZ9999", 1999);
  Writing changed = va_full;
  changed.keystrokes = 2100;
  Writing renamed = va_full;
  renamed.category = "PROF";
  struct Case {
    const char* what;
    std::string name, message, proof;
  };
  const Case cases[] = {
      {"no proof", va_name, va_message, ""},
      {"a wrong proof", va_name, va_message, std::string(64, '0')},
      {"another contestant's proof", vb_name, vb_message,
       Proof("VA1234", vb_name, vb_message)},
      {"a proof under the wrong contestant's key", va_name, va_message,
       Proof("VB2025", va_name, va_message)},
      {"a replayed proof over a changed message", va_name,
       Message(changed, false), Proof("VA1234", va_name, va_message)},
      {"a replayed proof over a changed name", NameField("", renamed),
       va_message, Proof("VA1234", va_name, va_message)},
      {"an ID not on the list", NameField("", unlisted),
       Message(unlisted, false),
       Proof("VA1234", NameField("", unlisted), Message(unlisted, false))},
  };
  for (const Case& c : cases) {
    const FormAnswer answer =
        SubmitUploadForm(kCompetitionPage, kCompetitionSenderEmail, c.name,
                         c.message, {{kUploadProofField, c.proof}});
    EXPECT_EQ(answer.status, 403) << c.what;
    EXPECT_EQ(answer.page.body_text.find(kConfirmationMarker),
              std::string::npos)
        << c.what;
  }
  // A form posted without the field at all, as a plain browser would.
  const httplib::Result bare = Client().Post(
      kCompetitionPage,
      "email=x&name=" + std::string("Verseny+Vera+%28VB2025%29-v-magyar-KOZ") +
          "&message=x",
      "application/x-www-form-urlencoded");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->status, 403);

  EXPECT_EQ(SubmissionCount(), submissions);
  EXPECT_EQ(Row("VA1234"), "1/999");
  EXPECT_EQ(Row("VB2025"), "-");
  EXPECT_EQ(Row("ZZ9999"), "-");
  EXPECT_EQ(Marker("VA1234"), va_marker);
  EXPECT_EQ(Marker("VB2025"), "");
  EXPECT_EQ(Marker("ZZ9999"), "");
}

TEST_F(CompetitionProof, AResultImprovesOnlyInKind) {
  // Short then full: the full one replaces the short one.
  ASSERT_TRUE(Confirmed(Send(Contestant("VA1234", 999), true)));
  const std::string marker = Marker("VA1234");
  ASSERT_TRUE(Confirmed(Send(Contestant("VA1234", 1534), false)));
  EXPECT_EQ(Row("VA1234"), "2/1534");
  EXPECT_EQ(Marker("VA1234"), marker);

  // Full then short, and a second full one: the first full one stays.
  ASSERT_TRUE(Confirmed(Send(Contestant("VB2025", 1534), false)));
  ASSERT_TRUE(Confirmed(Send(Contestant("VB2025", 999), true)));
  EXPECT_EQ(Row("VB2025"), "2/1534");
  ASSERT_TRUE(Confirmed(Send(Contestant("VB2025", 2222), false)));
  EXPECT_EQ(Row("VB2025"), "2/1534");
  EXPECT_GT(Marker("VB2025").size(), 5u);
}

TEST_F(CompetitionProof, TheSameUploadSentTwiceIsStoredOnce) {
  const Writing writing = Contestant("VC0007");
  const FormAnswer first = Send(writing, false);
  const FormAnswer second = Send(writing, false);
  ASSERT_TRUE(Confirmed(first));
  ASSERT_TRUE(Confirmed(second));
  // The answer names the submission that holds it: the first one.
  EXPECT_EQ(first.page.body_text, second.page.body_text);
  EXPECT_EQ(SubmissionCount(), 1);
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM results"), 1);
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM markers"), 1);

  // A practice upload sent twice is stored once as well.
  Writing practice;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Confirmed(
        SubmitUploadForm("/feltoltes/gyakorlas", kPracticeSenderEmail,
                         NameField("", practice), Message(practice, false))));
  }
  EXPECT_EQ(SubmissionCount(), 2);
}

TEST_F(CompetitionProof, TheSameUploadWithOtherLineEndsIsStoredOnce) {
  // Posted as curl would, which sends the message's bytes as they are; the
  // proof covers every line end as CR LF, so it holds for all three.
  const Writing writing = Contestant("VC0007");
  const std::string name = NameField("", writing);
  const std::string message = Message(writing, false);
  const std::string proof = Proof("VC0007", name, message);
  std::vector<std::string> bodies;
  for (const char* line_end : {"\r\n", "\n", "\r"}) {
    std::string sent;
    for (std::size_t at = 0; at < message.size(); ++at) {
      if (message.compare(at, 2, "\r\n") == 0) {
        sent += line_end;
        ++at;
      } else {
        sent += message[at];
      }
    }
    const httplib::Result answer = Client().Post(
        kCompetitionPage, httplib::Params{{"email", kCompetitionSenderEmail},
                                          {"name", name},
                                          {"message", sent},
                                          {kUploadProofField, proof}});
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << line_end[1];
    bodies.push_back(answer->body);
  }
  // Each answer names the first submission.
  EXPECT_EQ(bodies[1], bodies[0]);
  EXPECT_EQ(bodies[2], bodies[0]);
  EXPECT_EQ(SubmissionCount(), 1);
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM results"), 1);
}

TEST_F(CompetitionProof, TheKeysFileIsNeverServed) {
  for (const char* path :
       {"/contestant-keys.txt", "/bq/contestant-keys.txt",
        "/bq/../contestant-keys.txt", "/bq/%2e%2e/contestant-keys.txt",
        "/bq/jelzo/../../contestant-keys.txt", "/contestants.txt",
        "/bq/contestant-keys.txt27"}) {
    const httplib::Result answer = Get(path);
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->status, 404) << path;
  }
  // Nor does any key stand in the published contestant list.
  const PackageContent list = DownloadPackage("/bq/lista-0.dat27");
  ASSERT_EQ(list.payload.size(), 3u);
  for (const char* id : {"VA1234", "VB2025", "VC0007"}) {
    const std::string key_hex = HexBytes(SampleUploadKey(id));
    ASSERT_EQ(key_hex.size(), 64u);
    for (const std::string& line : list.payload) {
      EXPECT_EQ(line.find(key_hex), std::string::npos) << id;
    }
  }
}

// A school's class behind one address, as school networks are: the
// per-address limits are meant for strangers, and must not stop them.
class SchoolBehindOneAddress : public CompetitionProof {
 protected:
  static constexpr int kContestants = 60;
  void PrepareContent(const fs::path& content) override {
    AddSchoolContestants(content, kContestants);
  }
};

TEST_F(SchoolBehindOneAddress, SixtyContestantsSendShortAndFullUploadsAtOnce) {
  // The school's students have practised on the same address today.
  Writing practice;
  for (int i = 0; i < 30; ++i) {
    practice.upload_id = "GY-1234" + std::to_string(5600 + i);
    ASSERT_TRUE(Confirmed(
        SubmitUploadForm("/feltoltes/gyakorlas", kPracticeSenderEmail,
                         NameField("", practice), Message(practice, false))))
        << i;
  }
  const httplib::Result page = Get(kCompetitionPage);
  ASSERT_TRUE(page);
  std::vector<FormPost> shorts;
  std::vector<FormPost> fulls;
  for (int i = 1; i <= kContestants; ++i) {
    for (const bool short_upload : {true, false}) {
      FormPost post =
          SchoolUpload(page->body, Base() + kCompetitionPage,
                       page->get_header_value("Content-Type"), i, short_upload);
      ASSERT_FALSE(post.body.empty()) << i;
      (short_upload ? shorts : fulls).push_back(std::move(post));
    }
  }
  // Every contestant at once: the short upload, then the full one.
  std::vector<int> statuses(2 * kContestants, 0);
  std::atomic<int> ready{0};
  std::vector<std::thread> contestants;
  for (int i = 0; i < kContestants; ++i) {
    contestants.emplace_back([&, i] {
      ++ready;
      while (ready < kContestants) std::this_thread::yield();
      for (const bool short_upload : {true, false}) {
        const FormPost& post = (short_upload ? shorts : fulls)[i];
        const httplib::Result answer = Client().Post(
            kCompetitionPage, post.body, post.content_type.c_str());
        statuses[2 * i + (short_upload ? 0 : 1)] =
            answer &&
                    answer->body.find(kConfirmationMarker) != std::string::npos
                ? answer->status
                : (answer ? -answer->status : -1);
      }
    });
  }
  for (std::thread& contestant : contestants) contestant.join();
  EXPECT_EQ(statuses, std::vector<int>(2 * kContestants, 200));
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM results WHERE "
                        "board='competition' AND rank=2"),
            kContestants);
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM markers"), kContestants);

  // A contestant's own allowance still holds: one who keeps sending is
  // stopped, while the address is not.
  const FormPost& again = fulls[0];
  int status = 200;
  for (int i = 0; i < 20 && status == 200; ++i) {
    const httplib::Result answer =
        Client().Post(kCompetitionPage, again.body, again.content_type.c_str());
    status = answer ? answer->status : 0;
  }
  EXPECT_EQ(status, 429);
  EXPECT_EQ(
      Client()
          .Post(kCompetitionPage, fulls[1].body, fulls[1].content_type.c_str())
          ->status,
      200);
}

}  // namespace
}  // namespace billora::test
