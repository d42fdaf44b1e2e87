// A confirmed upload is on disk when the client is told so: it is still
// there after the server is killed without any chance to clean up.

#include "engine/online/upload_channel.h"
#include "tests/server/server_fixture.h"
#include "tests/server/work_upload.h"

namespace billora::test {
namespace {

using Durability = ServerFixture;

TEST_F(Durability, ConfirmedUploadsSurviveAKillAndARestart) {
  Writing practice;
  practice.student = "Túlélő Tamás";
  Writing competition;
  competition.student = "Kitartó Klára";
  competition.upload_id = "VC0007";
  competition.competition = true;
  competition.category = "PROF";
  ASSERT_TRUE(
      SubmitUploadForm("/feltoltes/gyakorlas", kPracticeSenderEmail,
                       NameField("", practice), Message(practice, false))
          .page.body_text.find(kConfirmationMarker) != std::string::npos);
  const std::string name = NameField("", competition);
  const std::string message = Message(competition, false);
  ASSERT_TRUE(
      SubmitUploadForm("/feltoltes/verseny", kCompetitionSenderEmail, name,
                       message, {{"proof", Proof("VC0007", name, message)}})
          .page.body_text.find(kConfirmationMarker) != std::string::npos);

  server_->Kill();
  ASSERT_TRUE(server_->Start()) << server_->ErrorOutput();

  EXPECT_EQ(SubmissionCount(), 2);
  EXPECT_NE(Get("/eredmenyek/gyakorlas")->body.find("Túlélő Tamás"),
            std::string::npos);
  const std::string board = Get("/eredmenyek/verseny")->body;
  EXPECT_NE(board.find("Kitartó Klára"), std::string::npos);
  EXPECT_NE(board.find("Hivatásos gépíró"), std::string::npos);
  EXPECT_EQ(Get("/bq/jelzo/VC0007.txt")->status, 200);
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM pragma_integrity_check "
                        "WHERE integrity_check='ok'"),
            1);

  // After the restart uploads go on where they left off.
  practice.upload_id = "GY-22222222";
  ASSERT_TRUE(
      SubmitUploadForm("/feltoltes/gyakorlas", kPracticeSenderEmail,
                       NameField("", practice), Message(practice, false))
          .page.body_text.find(kConfirmationMarker) != std::string::npos);
  EXPECT_EQ(QueryNumber("SELECT max(id) FROM submissions"), 3);

  // A stop by signal is orderly.
  EXPECT_EQ(server_->Stop(), 0);
}

}  // namespace
}  // namespace billora::test
