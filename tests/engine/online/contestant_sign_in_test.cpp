// The contestant sign-in: against the real billora-server with its sample
// contestants, and against loopback servers that hand out markers, damaged
// lists or nothing at all.

#include "engine/online/contestant_sign_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/online/address_scrambling.h"
#include "engine/online/channel_texts.h"
#include "engine/online/contestant_list.h"
#include "engine/online/contestant_sign_in_texts.h"
#include "engine/online/copy_text_texts.h"
#include "engine/online/package_codec.h"
#include "engine/online/upload_proof.h"
#include "engine/online/zlib_stream.h"
#include "tests/engine/online/channel_recorder.h"
#include "tests/engine/online/loopback_server.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/server_process.h"
#include "tests/support/whole_file.h"

namespace billora {
namespace {

namespace fs = std::filesystem;
using testing::Box;
using testing::ChannelRecorder;
using testing::LoopbackServer;
using enum ContestantSignInOutcome;

// A dial-up line: up or down, and whether dialling brings it up.
class ScriptedDial : public InternetDial {
 public:
  // The line starts up or down as given, and dialling_works decides whether a later Dial can bring
  // it up. So (false, false) is a line that never comes, and (true, false) is one that serves the
  // first requests but stays down once hung up.
  ScriptedDial(bool up, bool dialling_works)
      : up_(up), dialling_works_(dialling_works) {}
  bool Connected() override { return up_; }
  // With dialling_works false this leaves the line as it is, so a dropped line never returns. With
  // true, a single Dial is enough.
  void Dial() override {
    if (dialling_works_) up_ = true;
  }
  // Drops the line whatever dialling_works says, so Connected reads false until a Dial that works.
  void HangUp() override { up_ = false; }

 private:
  // The only state Connected reports; it is set first from the constructor's up argument.
  bool up_;
  bool dialling_works_;
};

// What the dialog's hooks saw.
struct HookLog {
  // One entry per set_buttons_enabled call, in order. A sign-in that reaches the network records
  // false; one that leaves the dialog open for another try records false, then true.
  std::vector<bool> buttons;
  // Counts enable_cancel calls. The tests expect 1 on failures that close the dialog and 0 on a
  // successful sign-in.
  int cancel_enabled = 0;
  std::vector<std::string> captions;
  // The number of work items passed through run_slow. A success runs two of them; a refusal by the
  // list runs only the password check.
  int slow_steps = 0;

  // Each lambda captures this, so the log must outlive the hooks. Run builds fresh hooks from log_
  // on each call, and tests reset log_ by assignment, which keeps the same object.
  ContestantSignInHooks Hooks() {
    ContestantSignInHooks hooks;
    hooks.set_buttons_enabled = [this](bool on) { buttons.push_back(on); };
    hooks.enable_cancel = [this] { ++cancel_enabled; };
    hooks.set_caption = [this](std::string_view text) {
      captions.emplace_back(text);
    };
    // Runs the work at once on the calling thread, so every slow step has finished before the hook
    // returns and the count is exact.
    hooks.run_slow = [this](const std::function<void()>& work) {
      ++slow_steps;
      work();
    };
    return hooks;
  }
};

// The fixture shared by the loopback and real-server tests. It holds a scratch folder with work,
// personal and data subfolders, a recording download channel, a permanent connection and an upload
// state that the sign-in fills only on success.
class SignInTest : public ::testing::Test {
 protected:
  // The subfolders must exist because Input points the work file, personal folder and data root
  // into them. LeftInWorkFolder also iterates the work folder, which would throw if it were
  // missing.
  SignInTest() {
    fs::create_directories(folder_ / "work");
    fs::create_directories(folder_ / "personal");
    fs::create_directories(folder_ / "data");
  }

  // Turns a server base into the addresses the sign-in takes. EndpointsForBase gives scrambled
  // catalogue and marker addresses and DescrambleAddress restores them; the dereference assumes
  // the base is accepted. The work file is Temp.RTF in the work folder, which the tests expect to
  // be empty afterwards.
  ContestantSignInInput Input(const std::string& base, std::string id,
                              std::string password) const {
    ContestantSignInInput input;
    input.id = std::move(id);
    input.password = std::move(password);
    const StoredEndpoints endpoints = *EndpointsForBase(base);
    input.catalogue_address = DescrambleAddress(endpoints.catalogue);
    input.marker_address = DescrambleAddress(endpoints.marker);
    input.work_file = folder_ / "work/Temp.RTF";
    input.personal_folder = folder_ / "personal";
    input.data_root = folder_ / "data";
    return input;
  }

  // Uses the fixture's channel, permanent connection and state, so the results land in recorder_
  // and state_. Tests that need a different dial call ContestantSignIn directly.
  ContestantSignInResult Run(const ContestantSignInInput& input) {
    return ContestantSignIn(channel_, dial_, state_, input, log_.Hooks());
  }

  // The tests expect this to be empty after every outcome, so no temporary download may remain in
  // the work folder.
  std::vector<std::string> LeftInWorkFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_ / "work")) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Members are initialised in declaration order. scratch_ must exist before folder_ binds to its
  // path, and recorder_ and session_ must exist before waiter_ and channel_, which take them.
  test::ScratchFolder scratch_{"billora-signin"};
  const fs::path& folder_ = scratch_.path();
  LoopbackServer server_;
  ChannelRecorder recorder_;
  HttpSession session_;
  // Waits go through the recorder's pause, so the pauses the sign-in takes show up in
  // recorder_.LongPauses().
  Waiter waiter_{recorder_.Pause(), &session_};
  DownloadChannel channel_{session_, waiter_, recorder_.Ui()};
  PermanentConnection dial_;
  // upload_id and upload_key stay empty until a sign-in succeeds; every refusal is checked against
  // this.
  UploadState state_;
  HookLog log_;
};

// The error box text for an ID whose marker is found is the ID followed directly by
// kAlreadyWrittenText, framed by CRLFs. The status line carries the same text without them.
std::string AlreadyWrittenBox(const std::string& id) {
  return "\r\n" + id + kAlreadyWrittenText + "\r\n";
}

// The list's .txt address becomes .dat27. A bucket address puts ContestantBucketSuffix before the
// extension and keeps any query; with 0 bits the suffix is -0. The server marker is the ID plus
// .txt in the marker folder, and the local marker name reverses the ID, so VA1234 gives
// 4321AV.txt.
TEST(ContestantSignInNames, ListMarkerAddressesAndTheReversedId) {
  EXPECT_EQ(ContestantListAddress("http://h:1/bq/lista.txt"),
            "http://h:1/bq/lista.dat27");
  EXPECT_EQ(ContestantBucketAddress("http://h:1/bq/lista.txt", "VA1234", 0),
            "http://h:1/bq/lista-0.dat27");
  EXPECT_EQ(
      ContestantBucketAddress("http://h:1/bq/lista.txt?v=2", "VA1234", 12),
      "http://h:1/bq/lista" + ContestantBucketSuffix("VA1234", 12) + "?v=2");
  EXPECT_EQ(ServerMarkerAddress("http://h:1/bq/jelzo/", "VA1234"),
            "http://h:1/bq/jelzo/VA1234.txt");
  EXPECT_EQ(LocalMarkerName("VA1234"), "4321AV.txt");
}

// An empty field, or both empty, gives kEmptyField with no focus and no box. Otherwise the ID must
// be six characters and the password five. VA123/alma5 focuses the ID and VA1234/alm the password,
// and VA12345/alm shows that the ID is judged first.
TEST_F(SignInTest, FieldLengthsDecideBeforeAnyNetwork) {
  struct Case {
    const char* id;
    const char* password;
    ContestantSignInOutcome outcome;
    SignInField focus;
  };
  const Case cases[] = {
      {"VA1234", "alm", kWrongLength, SignInField::kPassword},
      {"VA1234", "alma55", kWrongLength, SignInField::kPassword},
      {"VA123", "alma5", kWrongLength, SignInField::kId},
      {"VA12345", "alm", kWrongLength, SignInField::kId},
      {"", "alma5", kEmptyField, SignInField::kNone},
      {"VA1234", "", kEmptyField, SignInField::kNone},
      {"", "", kEmptyField, SignInField::kNone},
  };
  // Nothing is served at this address. Empty status and button logs therefore prove that no
  // network step was even begun.
  const std::string dead = testing::DeadAddress();
  for (const Case& c : cases) {
    // Both recorders are reset for each row so its checks see only its own run. state_ is not
    // reset, because no row may fill it.
    recorder_ = ChannelRecorder();
    log_ = HookLog();
    const ContestantSignInResult result = Run(Input(dead, c.id, c.password));
    const std::string row = std::string(c.id) + "/" + c.password;
    EXPECT_EQ(result.outcome, c.outcome) << row;
    EXPECT_EQ(result.focus, c.focus) << row;
    // Only a wrong length keeps the dialog open, for the user to correct the field.
    EXPECT_EQ(result.closes(), c.outcome != kWrongLength) << row;
    if (c.outcome == kWrongLength) {
      EXPECT_EQ(recorder_.boxes,
                (std::vector<Box>{{BoxKind::kWarning, kFieldLengthWarning}}))
          << row;
    } else {
      EXPECT_TRUE(recorder_.boxes.empty()) << row;
    }
    EXPECT_TRUE(recorder_.statuses.empty()) << row;
    EXPECT_TRUE(log_.buttons.empty()) << row;
    EXPECT_TRUE(state_.upload_id.empty()) << row;
  }
}

// The line is neither up nor dialable. The sign-in disables the buttons once, sets the wait
// caption, gives up with a warning box and enables cancel. The last busy change must hand back the
// normal cursor.
TEST_F(SignInTest, NoConnectionClosesWithCancelEnabled) {
  ScriptedDial never(false, false);
  const ContestantSignInResult result = ContestantSignIn(
      channel_, never, state_, Input(testing::DeadAddress(), "VA1234", "alma5"),
      log_.Hooks());
  EXPECT_EQ(result.outcome, kNoConnection);
  EXPECT_TRUE(result.closes());
  EXPECT_EQ(log_.buttons, std::vector<bool>{false});
  EXPECT_EQ(log_.cancel_enabled, 1);
  EXPECT_EQ(log_.captions, std::vector<std::string>{kSignInWaitCaption});
  EXPECT_EQ(recorder_.boxes,
            (std::vector<Box>{{BoxKind::kWarning, kNoConnectionMessage}}));
  EXPECT_FALSE(recorder_.busy_changes.back());
  EXPECT_EQ(recorder_.LongPauses(),
            (std::vector<int>{500, 500, 200, 1000, 1000, 1000, 2500}));
}

#if defined(BILLORA_SERVER_BIN) && defined(BILLORA_SAMPLE_CONTENT)

// A fresh server is started from the built binary and the sample content inside the scratch
// folder. These tests compile only when both paths are configured.
class RealServerSignIn : public SignInTest {
 protected:
  RealServerSignIn()
      : real_(test::StartFreshServer(BILLORA_SERVER_BIN, BILLORA_SAMPLE_CONTENT,
                                     folder_)) {}

  std::unique_ptr<test::ServerProcess> real_;
};

// The whole success path: the list is downloaded, the password checked, no marker found and the
// key derived. The key must equal DeriveUploadKey of the same pair and be kUploadKeyBytes long.
// Cancel is never enabled.
TEST_F(RealServerSignIn, ASampleContestantSignsIn) {
  ASSERT_TRUE(real_->Running());
  const ContestantSignInResult result =
      Run(Input(real_->Base(), "VA1234", "alma5"));
  EXPECT_EQ(result.outcome, kSignedIn);
  EXPECT_TRUE(result.signed_in());
  EXPECT_EQ(state_.upload_id, "VA1234");
  EXPECT_EQ(state_.upload_key.size(), kUploadKeyBytes);
  EXPECT_EQ(state_.upload_key, DeriveUploadKey("VA1234", "alma5"));
  EXPECT_EQ(log_.buttons, std::vector<bool>{false});
  EXPECT_EQ(log_.captions, std::vector<std::string>{kSignInWaitCaption});
  EXPECT_EQ(log_.cancel_enabled, 0);
  // The password check and the key, each through the hook that keeps the
  // dialog's window painting.
  EXPECT_EQ(log_.slow_steps, 2);
  // The statuses below show two connections, one for the list and one for the marker, each ending
  // in kConnectedShortText.
  EXPECT_TRUE(recorder_.boxes.empty());
  // No marker yet: the server's 404 fails the cache refresh and the
  // download, and a failed download means not written.
  EXPECT_EQ(recorder_.statuses,
            (std::vector<std::string>{
                kConnectingText, kConnectingText, kConnectedText,
                kConnectedText, kConnectedShortText, kListDownloadSucceededText,
                kConnectingText, kConnectedText, kConnectedText,
                kConnectedShortText, kMarkerRefreshFailedText}));
  EXPECT_EQ(recorder_.LongPauses(),
            (std::vector<int>{500, 500, 200, 200, 3000, 100}));
  // The hourglass from the first wait to the end, but for the moment the
  // connection check hands back the normal cursor.
  EXPECT_EQ(
      recorder_.busy_changes,
      (std::vector<bool>{true, true, false, true, true, false, true, false}));
  // Neither the list nor the marker download is left behind in the work folder.
  EXPECT_TRUE(LeftInWorkFolder().empty());
}

// Each case resets recorder, log and state, so a refused row cannot inherit an earlier success.
// Case matters in both fields: ALMA5 and va1234 are refused.
TEST_F(RealServerSignIn, OnlyTheListedPairIsAdmitted) {
  ASSERT_TRUE(real_->Running());
  struct Case {
    const char* id;
    const char* password;
    bool admitted;
  };
  const Case cases[] = {
      {"VB2025", "korte", true},  {"VC0007", "szilv", true},
      {"VA1234", "korte", false}, {"VA1234", "ALMA5", false},
      {"VZ9999", "alma5", false}, {"va1234", "alma5", false},
  };
  for (const Case& c : cases) {
    recorder_ = ChannelRecorder();
    log_ = HookLog();
    state_ = UploadState();
    const ContestantSignInResult result =
        Run(Input(real_->Base(), c.id, c.password));
    const std::string row = std::string(c.id) + "/" + c.password;
    EXPECT_EQ(result.signed_in(), c.admitted) << row;
    if (c.admitted) {
      EXPECT_EQ(state_.upload_id, c.id) << row;
      EXPECT_TRUE(recorder_.boxes.empty()) << row;
    } else {
      EXPECT_EQ(result.outcome, kNotAdmitted) << row;
      EXPECT_TRUE(state_.upload_id.empty()) << row;
      EXPECT_TRUE(state_.upload_key.empty()) << row;
      EXPECT_EQ(recorder_.boxes,
                (std::vector<Box>{{BoxKind::kError, kNotAdmittedMessage}}))
          << row;
      // Refused before the marker is asked for.
      EXPECT_EQ(recorder_.statuses.back(), kListDownloadSucceededText) << row;
      // A refusal stops after the single slow step of the password check. With the list download
      // as the last status, the marker is never fetched and no key is derived.
      EXPECT_EQ(log_.slow_steps, 1) << row;
    }
  }
}

// A file named LocalMarkerName of the ID refuses that ID after the list but without a second
// connection. It is found in the personal folder, in the data root, in the parent of a personal
// path that names no existing folder, or in the data root when no personal path is set.
TEST_F(RealServerSignIn, ALocalMarkerRefusesWithoutAskingTheServer) {
  ASSERT_TRUE(real_->Running());
  struct Case {
    const char* name;
    fs::path marker_folder;
    fs::path personal_folder;
  };
  const Case cases[] = {
      {"in the personal folder", folder_ / "personal", folder_ / "personal"},
      {"in DataRoot", folder_ / "data", folder_ / "personal"},
      {"beside a personal path that is no folder", folder_ / "personal",
       folder_ / "personal/missing"},
      {"in DataRoot, no personal folder known", folder_ / "data", fs::path()},
  };
  for (const Case& c : cases) {
    recorder_ = ChannelRecorder();
    state_ = UploadState();
    const fs::path marker = c.marker_folder / "4321AV.txt";
    // A one-byte file is enough here, while a server marker needs more than five bytes to count.
    std::ofstream(marker) << "x";
    ContestantSignInInput input = Input(real_->Base(), "VA1234", "alma5");
    input.personal_folder = c.personal_folder;
    const ContestantSignInResult result = Run(input);
    // Removed before the expectations, so a failing row does not leave a marker for the next one.
    fs::remove(marker);
    EXPECT_EQ(result.outcome, kAlreadyWritten) << c.name;
    EXPECT_TRUE(state_.upload_id.empty()) << c.name;
    EXPECT_TRUE(state_.upload_key.empty()) << c.name;
    EXPECT_EQ(
        recorder_.boxes,
        (std::vector<Box>{{BoxKind::kError, AlreadyWrittenBox("VA1234")}}))
        << c.name;
    EXPECT_EQ(recorder_.statuses.back(),
              std::string("VA1234") + kAlreadyWrittenText)
        << c.name;
    EXPECT_EQ(recorder_.LongPauses().back(), 2000) << c.name;
    // The server marker is not asked for: one connection only.
    EXPECT_EQ(std::count(recorder_.statuses.begin(), recorder_.statuses.end(),
                         std::string(kConnectedShortText)),
              1)
        << c.name;
  }
}

// Before the competition opens the server answers the list with 404: the
// station says the list could not be downloaded and the dialog can be left,
// as for any failed download; the contestant tries again once it opens.
TEST_F(SignInTest, BeforeTheOpeningTimeTheListIsNotThereAndTheDialogCloses) {
  // The setup is copied and its settings.txt extended with an opening time far ahead before the
  // server starts, so the server answers the list with 404.
  test::ServerSetup setup = test::FreshServerSetup(
      BILLORA_SERVER_BIN, BILLORA_SAMPLE_CONTENT, folder_ / "server");
  const fs::path settings = setup.content / "settings.txt";
  test::WriteWholeFile(settings,
                       test::ReadWholeFile(settings) +
                           "competition_opens = 2200-03-14 09:00 +01:00\n");
  test::ServerProcess server(std::move(setup));
  ASSERT_TRUE(server.Start()) << server.ErrorOutput();

  const ContestantSignInResult result =
      Run(Input(server.Base(), "VA1234", "alma5"));
  // A 404 is handled like any failed download: no box, the dialog closes with cancel enabled, and
  // nothing is left in the state or the work folder.
  EXPECT_EQ(result.outcome, kListDownloadFailed);
  EXPECT_TRUE(result.closes());
  EXPECT_EQ(recorder_.statuses.back(), kListDownloadFailedText);
  EXPECT_TRUE(recorder_.boxes.empty());
  EXPECT_EQ(log_.cancel_enabled, 1);
  EXPECT_FALSE(recorder_.busy_changes.back());
  EXPECT_TRUE(state_.upload_id.empty());
  EXPECT_TRUE(state_.upload_key.empty());
  EXPECT_TRUE(LeftInWorkFolder().empty());
}

// The list lines GET requests in the server's log, path and body bytes,
// once `last_path` has been logged (lines are written in batches).
std::vector<std::pair<std::string, std::size_t>> ListRequests(
    const test::ServerProcess& server, const std::string& last_path) {
  // Polls the server's error output every 20 ms for up to 20 s until a GET of last_path appears.
  // It then parses each line as time, client, method, path, status and bytes, keeping only GETs of
  // /bq/lista…dat27. On timeout it returns whatever was logged, and the caller's count check
  // fails.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string log = server.ErrorOutput();
  while (log.find(" GET " + last_path + " ") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    log = server.ErrorOutput();
  }
  std::vector<std::pair<std::string, std::size_t>> requests;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string time, client, method, path;
    int status = 0;
    std::size_t bytes = 0;
    // Extraction fails on lines with too few fields or a non-numeric status or size, and those
    // lines are skipped.
    if (fields >> time >> client >> method >> path >> status >> bytes &&
        method == "GET" && path.starts_with("/bq/lista") &&
        path.ends_with(".dat27")) {
      requests.emplace_back(path, bytes);
    }
  }
  return requests;
}

// A national list is megabytes; each contestant fetches the small index
// (refreshed and downloaded, as every list) and the one bucket of the ID.
TEST_F(SignInTest, ASignInFetchesOneSmallBucketOfALargeList) {
  test::ServerSetup setup = test::FreshServerSetup(
      BILLORA_SERVER_BIN, BILLORA_SAMPLE_CONTENT, folder_ / "server");
  const std::string verifier_of_va1234 = [&] {
    const std::string list =
        test::ReadWholeFile(setup.content / "contestants.txt");
    // The +7 skips "VA1234 ", six characters and a space, so the substring is the verifier up to
    // the line end.
    const std::size_t start = list.find("VA1234 ") + 7;
    return list.substr(start, list.find_first_of("\r\n", start) - start);
  }();
  // 1,997 more contestants with verifiers of the real size: only the sizes
  // count here.
  const std::size_t limits_end =
      verifier_of_va1234.find('$', verifier_of_va1234.find("$m=") + 1) + 1;
  static constexpr char kBase64[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // A fixed seed makes the added list, and so its bucket split, the same on every run.
  std::minstd_rand random(2000);
  std::string contestants;
  std::string keys;
  std::vector<std::string> whole_list;
  for (int i = 0; i < 1997; ++i) {
    const std::string id = "W" + std::to_string(10000 + i);
    // Salt and hash as random as real ones, so that the list compresses
    // no better than a real one.
    std::string verifier = verifier_of_va1234;
    // Starts one past the $ that closes the limits part, at the salt. Only characters from there
    // on are replaced, and the $ separators are kept, so every line keeps the real verifier's
    // length and shape.
    for (std::size_t at = limits_end; at < verifier.size(); ++at) {
      if (verifier[at] != '$') verifier[at] = kBase64[random() % 64];
    }
    contestants += id + " " + verifier + "\n";
    keys += id + " " + std::string(64, 'a') + "\n";
    whole_list.push_back(id + " " + verifier);
  }
  // The lines are appended to the sample files, so VA1234 and the other sample contestants stay
  // listed alongside the 1,997 new IDs.
  for (const auto& [name, lines] : {std::pair{"contestants.txt", contestants},
                                    std::pair{"contestant-keys.txt", keys}}) {
    test::WriteWholeFile(setup.content / name,
                         test::ReadWholeFile(setup.content / name) + lines);
  }
  test::ServerProcess server(std::move(setup));
  ASSERT_TRUE(server.Start()) << server.ErrorOutput();

  const ContestantSignInResult result =
      Run(Input(server.Base(), "VA1234", "alma5"));
  ASSERT_EQ(result.outcome, kSignedIn);

  // Works out which bucket the station should ask for, from the bit count of the added lines and
  // VA1234's suffix.
  const unsigned bits = ContestantBucketBits(whole_list);
  const std::string bucket =
      "/bq/lista" + ContestantBucketSuffix("VA1234", bits);
  const auto requests = ListRequests(server, bucket);
  // There are exactly three list requests: the index twice, as a cache refresh and a download,
  // then the one bucket. No other bucket and no whole list is fetched.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].first, "/bq/lista.dat27");
  EXPECT_EQ(requests[1].first, "/bq/lista.dat27");
  EXPECT_EQ(requests[2].first, bucket);
  std::size_t fetched = 0;
  for (const auto& request : requests) fetched += request.second;
  // What one download of the whole list would have been.
  const std::size_t whole = BuildPackage(whole_list)->size();
  std::printf(
      "2,000 contestants: %zu bucket bits; sign-in fetched %zu bytes "
      "(index %zu + %zu, bucket %zu); the whole list is %zu bytes\n",
      static_cast<std::size_t>(bits), fetched, requests[0].second,
      requests[1].second, requests[2].second, whole);
  // The sign-in must fetch under 4 KiB in all, and one download of the whole list must be more
  // than a hundred times that.
  EXPECT_LT(fetched, 4096u);
  EXPECT_GT(whole, 100 * fetched);
}

#endif

// The loopback list's index and its only bucket; with 0 bits the bucket suffix is -0.
constexpr const char* kIndex = "/bq/lista.dat27";
constexpr const char* kBucket = "/bq/lista-0.dat27";

// A server with a contestant list of its own and per-ID marker answers.
class LoopbackSignIn : public SignInTest {
 protected:
  // Serves a one-bucket list: an index of 0 bits, and a bucket holding a dummy line and VA1234's
  // line. The line is static, so it is built once per process rather than once per test.
  LoopbackSignIn() {
    static const std::string line = ContestantListLine("VA1234", "alma5");
    // One bucket, as for a small list.
    bodies_[kIndex] = *BuildPackage({"BQC1;0"});
    bodies_[kBucket] = *BuildPackage({"XY0000 nothing", line});
    server_.server().Get(R"(/bq/.*)", [this](const httplib::Request& request,
                                             httplib::Response& response) {
      // The handler runs on the server's threads. mutex_ guards bodies_ and requested_ against
      // Serve and reads from the test thread. Every /bq/ path asked for is recorded, and a path
      // with no body gets a 404, so the marker is absent until a test serves one.
      std::lock_guard<std::mutex> lock(mutex_);
      requested_.push_back(request.path);
      const auto found = bodies_.find(request.path);
      if (found == bodies_.end()) {
        response.status = 404;
        return;
      }
      response.set_content(found->second, "application/octet-stream");
    });
    server_.Start();
  }

  // Adds or replaces a body. Erasing a path under the same lock brings back the 404.
  void Serve(const std::string& path, std::string body) {
    std::lock_guard<std::mutex> lock(mutex_);
    bodies_[path] = std::move(body);
  }

  std::mutex mutex_;
  std::map<std::string, std::string> bodies_;
  std::vector<std::string> requested_;
};

// For /bq/jelzo/VA1234.txt, a 404, an empty body or five bytes mean not written, and the sign-in
// succeeds. Six bytes or more mean written, and the sign-in is refused with the already-written
// box.
TEST_F(LoopbackSignIn, AServerMarkerOfMoreThanFiveBytesMeansWritten) {
  struct Case {
    const char* body;  // null: 404
    bool written;
  };
  const Case cases[] = {
      {nullptr, false},
      {"", false},
      {"12345", false},
      {"123456", true},
      {"VA1234 verseny 2026\r\n", true},
  };
  for (const Case& c : cases) {
    recorder_ = ChannelRecorder();
    state_ = UploadState();
    {
      // The marker and the request log are cleared before each case, so the count below sees only
      // this run.
      std::lock_guard<std::mutex> lock(mutex_);
      bodies_.erase("/bq/jelzo/VA1234.txt");
      requested_.clear();
    }
    if (c.body) Serve("/bq/jelzo/VA1234.txt", c.body);
    const ContestantSignInResult result =
        Run(Input(server_.Base(), "VA1234", "alma5"));
    const std::string row = c.body ? "\"" + std::string(c.body) + "\"" : "404";
    EXPECT_EQ(result.outcome, c.written ? kAlreadyWritten : kSignedIn) << row;
    EXPECT_EQ(state_.upload_id, c.written ? "" : "VA1234") << row;
    if (c.written) {
      EXPECT_EQ(
          recorder_.boxes,
          (std::vector<Box>{{BoxKind::kError, AlreadyWrittenBox("VA1234")}}))
          << row;
    } else {
      EXPECT_TRUE(recorder_.boxes.empty()) << row;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Two requests are expected in every case, including the written ones.
    EXPECT_EQ(std::count(requested_.begin(), requested_.end(),
                         std::string("/bq/jelzo/VA1234.txt")),
              2)  // the cache refresh and the download
        << row;
    EXPECT_TRUE(LeftInWorkFolder().empty()) << row;
  }
}

// Bad checksums, an HTML page, a bucket served as the index and an index of 21 bits all give
// kListDamaged after a successful download. A package with no lines gives kListEmpty, and a 404
// for either part gives kListDownloadFailed. Every case closes with cancel enabled and fills no
// state.
TEST_F(LoopbackSignIn, AListThatIsDamagedMissingOrEmptyRefusesEveryone) {
  std::string wrong_sum =
      *EncodePackageText({ContestantListLine("VA1234", "alma5")});
  // Searching back from size-3 skips the text's final CRLF and finds the one before the last line.
  // The +2 starts at that line, the check, which is replaced whole with 12345.
  wrong_sum.replace(wrong_sum.rfind("\r\n", wrong_sum.size() - 3) + 2,
                    std::string::npos, "12345\r\n");
  const std::string good_index = *BuildPackage({"BQC1;0"});
  const std::string good_bucket =
      *BuildPackage({"XY0000 nothing", ContestantListLine("VA1234", "alma5")});
  struct Case {
    const char* name;
    std::optional<std::string> index;   // none: 404
    std::optional<std::string> bucket;  // none: 404
    ContestantSignInOutcome outcome;
    std::vector<Box> boxes;
    const char* last_status;
  };
  const std::vector<Case> cases = {
      {"an index with a wrong checksum",
       DeflateZlib(wrong_sum),
       good_bucket,
       kListDamaged,
       {{BoxKind::kError, kDamagedFileMessage}},
       kListDownloadSucceededText},
      {"an error page for the index",
       std::string("<html>Hiba</html>"),
       good_bucket,
       kListDamaged,
       {{BoxKind::kError, kDamagedFileMessage}},
       kListDownloadSucceededText},
      {"a whole list where the index belongs",
       good_bucket,
       good_bucket,
       kListDamaged,
       {{BoxKind::kError, kDamagedFileMessage}},
       kListDownloadSucceededText},
      {"an index of too many bits",
       *BuildPackage({"BQC1;21"}),
       good_bucket,
       kListDamaged,
       {{BoxKind::kError, kDamagedFileMessage}},
       kListDownloadSucceededText},
      {"a bucket with a wrong checksum",
       good_index,
       DeflateZlib(wrong_sum),
       kListDamaged,
       {{BoxKind::kError, kDamagedFileMessage}},
       kListDownloadSucceededText},
      {"no payload lines",
       *BuildPackage({}),
       good_bucket,
       kListEmpty,
       {},
       kFileDownloadFailedText},
      {"no index on the server",
       std::nullopt,
       good_bucket,
       kListDownloadFailed,
       {},
       kListDownloadFailedText},
      {"no bucket on the server",
       good_index,
       std::nullopt,
       kListDownloadFailed,
       {},
       kListDownloadFailedText},
  };
  // Both parts are erased and then served only as the case gives them, so an absent optional is a
  // 404.
  for (const Case& c : cases) {
    recorder_ = ChannelRecorder();
    log_ = HookLog();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      bodies_.erase(kIndex);
      bodies_.erase(kBucket);
    }
    if (c.index) Serve(kIndex, *c.index);
    if (c.bucket) Serve(kBucket, *c.bucket);
    const ContestantSignInResult result =
        Run(Input(server_.Base(), "VA1234", "alma5"));
    EXPECT_EQ(result.outcome, c.outcome) << c.name;
    EXPECT_TRUE(result.closes()) << c.name;
    EXPECT_EQ(recorder_.boxes, c.boxes) << c.name;
    EXPECT_EQ(recorder_.statuses.back(), c.last_status) << c.name;
    EXPECT_EQ(log_.cancel_enabled, 1) << c.name;
    EXPECT_FALSE(recorder_.busy_changes.back()) << c.name;
    EXPECT_TRUE(state_.upload_id.empty()) << c.name;
    EXPECT_TRUE(LeftInWorkFolder().empty()) << c.name;
  }
}

// A verifier of the station's least cost with its limits part replaced.
std::string LineWithLimits(const std::string& limits) {
  // Keeps everything up to and including the $ before m=, inserts the given limits, and keeps
  // everything from the next $ on. The salt and hash then no longer match the limits.
  const std::string line = ContestantListLine("VA1234", "alma5");
  const std::size_t start = line.find("$m=") + 1;
  return line.substr(0, start) + limits + line.substr(line.find('$', start));
}

// A tampered list asking for 4 GiB or 2^32 passes froze the station for
// seconds to minutes: it is refused before anything is computed.
TEST_F(LoopbackSignIn, AListAskingForTooCostlyACheckIsRefusedAtOnce) {
  // 4 GiB of memory and 2^32 - 1 passes are both over the default verifier limits. The sign-in
  // turns this into kListRefused with an error box, well within the time bound.
  for (const char* limits : {"m=4194304,t=3,p=1", "m=65536,t=4294967295,p=1"}) {
    recorder_ = ChannelRecorder();
    log_ = HookLog();
    Serve(kBucket, *BuildPackage({LineWithLimits(limits)}));
    const auto start = std::chrono::steady_clock::now();
    const ContestantSignInResult result =
        Run(Input(server_.Base(), "VA1234", "alma5"));
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::seconds(10))
        << limits;
    EXPECT_EQ(result.outcome, kListRefused) << limits;
    EXPECT_TRUE(result.closes()) << limits;
    EXPECT_EQ(recorder_.boxes,
              (std::vector<Box>{{BoxKind::kError, kListRefusedMessage}}))
        << limits;
    EXPECT_EQ(log_.cancel_enabled, 1) << limits;
    EXPECT_FALSE(recorder_.busy_changes.back()) << limits;
    EXPECT_TRUE(state_.upload_id.empty()) << limits;
  }
}

// Too little memory for the check is said as such, and the dialog stays
// with both buttons on for another try: the pair may well be right.
TEST_F(LoopbackSignIn, TooLittleMemoryForTheCheckKeepsTheAttempt) {
  // Under Linux overcommit mode 1 the kernel grants any allocation, so the failure could not
  // occur. Where the file cannot be read, get returns EOF and the test runs.
  if (std::ifstream("/proc/sys/vm/overcommit_memory").get() == '1') {
    GTEST_SKIP() << "with overcommit always on, 4 TiB would be granted";
  }
  // 4 TiB, which no machine grants, let through by the station's limits.
  Serve(kBucket, *BuildPackage({LineWithLimits("m=4294967295,t=1,p=1")}));
  ContestantSignInInput input = Input(server_.Base(), "VA1234", "alma5");
  // 4294967295 KiB expressed in bytes, so this verifier passes the limits check and reaches an
  // allocation that fails.
  input.verifier_limits.max_memlimit = std::size_t{4294967295} * 1024;
  const ContestantSignInResult result = Run(input);
  // Unlike a refusal, kNoMemory keeps the dialog open. Focus goes to the password, the buttons go
  // off and back on, and the caption returns to the dialog's own.
  EXPECT_EQ(result.outcome, kNoMemory);
  EXPECT_FALSE(result.closes());
  EXPECT_EQ(result.focus, SignInField::kPassword);
  EXPECT_EQ(recorder_.boxes,
            (std::vector<Box>{{BoxKind::kError, kNoMemoryMessage}}));
  EXPECT_EQ(recorder_.statuses.back(), kNoMemoryText);
  EXPECT_EQ(log_.buttons, (std::vector<bool>{false, true}));
  EXPECT_EQ(log_.captions, (std::vector<std::string>{
                               kSignInWaitCaption, kContestantDialogCaption}));
  EXPECT_FALSE(recorder_.busy_changes.back());
  EXPECT_TRUE(state_.upload_id.empty());
  EXPECT_TRUE(state_.upload_key.empty());
  EXPECT_TRUE(LeftInWorkFolder().empty());
}

// The bucket's last line, its check, is replaced by a word, and VA1234 is still admitted. A wrong
// number there, as with 12345 above, counts as damage instead.
TEST_F(LoopbackSignIn, AListWithAWordForItsCheckLineIsSound) {
  std::string text = *EncodePackageText(
      {"XY0000 nothing", ContestantListLine("VA1234", "alma5")});
  text.replace(text.rfind("\r\n", text.size() - 3) + 2, std::string::npos,
               "lista\r\n");
  Serve(kBucket, DeflateZlib(text));
  EXPECT_EQ(Run(Input(server_.Base(), "VA1234", "alma5")).outcome, kSignedIn);
}

// The line is up at first, so the list arrives. Once it is down it cannot be dialled again, so the
// no-connection warning is followed by the falters error and the marker is never requested.
TEST_F(LoopbackSignIn, ALineThatDropsForTheMarkerEndsTheSignIn) {
  // Up for the list; hung up before the marker, it does not come back.
  ScriptedDial falters(true, false);
  const ContestantSignInResult result =
      ContestantSignIn(channel_, falters, state_,
                       Input(server_.Base(), "VA1234", "alma5"), log_.Hooks());
  EXPECT_EQ(result.outcome, kConnectionFalters);
  EXPECT_EQ(recorder_.boxes,
            (std::vector<Box>{{BoxKind::kWarning, kNoConnectionMessage},
                              {BoxKind::kError, kConnectionFaltersMessage}}));
  EXPECT_EQ(recorder_.statuses.back(), kConnectionFaltersText);
  EXPECT_TRUE(state_.upload_id.empty());
  // Locked because the server's handler threads share requested_.
  std::lock_guard<std::mutex> lock(mutex_);
  EXPECT_EQ(std::count(requested_.begin(), requested_.end(),
                       std::string("/bq/jelzo/VA1234.txt")),
            0);
}

}  // namespace
}  // namespace billora
