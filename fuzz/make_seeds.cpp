// Writes the seeds of fuzz/corpus that the program and the server make
// themselves: packages built from the sample content, work packages of a
// real evaluation, the upload pages and the forms the client posts to
// them, evaluation pairs as the evaluation target splits its input, and
// the station's files as the station writes them. Seeds that start from
// the tree's own files (the sample content, the RTF fixtures) are copied.
// Generated seeds are what the fuzzers start from, so they must be real:
// a hand-written package or form would miss what the writers put there.
//
//   fuzz_seed_maker REPOSITORY CORPUS      (run by fuzz/make_seeds.sh)

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/measures/evaluation.h"
#include "engine/online/copy_text_catalogue.h"
#include "engine/online/form_submission.h"
#include "engine/online/html_document.h"
#include "engine/online/http_session.h"
#include "engine/online/no_ekezet.h"
#include "engine/online/package_codec.h"
#include "engine/online/upload_channel.h"
#include "engine/online/upload_message.h"
#include "engine/online/upload_proof.h"
#include "engine/online/work_package.h"
#include "engine/online/zlib_stream.h"
#include "engine/records/class_list.h"
#include "engine/shell/config_files.h"
#include "engine/shell/password_hash.h"
#include "engine/shell/station_setup.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "server/lib/content/content_bundle.h"
#include "server/lib/content/content_loader.h"
#include "server/lib/content/member_keyring.h"
#include "server/lib/http/resource_paths.h"
#include "server/lib/pages/upload_pages.h"

namespace {

namespace fs = std::filesystem;
using namespace billora;

constexpr std::string_view kBase = "http://127.0.0.1:8080";
constexpr std::string_view kHtmlType = "text/html; charset=utf-8";

fs::path g_repository;
fs::path g_corpus;
bool g_failed = false;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_seeds: %s cannot be read\n",
                 path.string().c_str());
    g_failed = true;
    return {};
  }
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

void Write(std::string_view target, std::string_view name,
           std::string_view bytes) {
  const fs::path folder = g_corpus / target;
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "make_seeds: %s/%s cannot be written\n",
                 std::string(target).c_str(), std::string(name).c_str());
    g_failed = true;
  }
}

void Copy(std::string_view target, const fs::path& relative,
          std::string_view name) {
  Write(target, name, ReadFile(g_repository / relative));
}

// A comparison fixture as the evaluation reads it: CP1250, CR LF.
std::string Fixture(std::string_view name) {
  return NormalizeLineEnds(
      DecodeTextFile(ReadFile(g_repository / "tests/data/comparison" / name)));
}

std::string JoinedLines(const std::vector<std::string>& lines) {
  return JoinCrLf(lines) + "\r\n";
}

std::string Byte(int value) { return std::string(1, static_cast<char>(value)); }

// What the client's HTTP session sends, as a loopback listener receives
// it: one connection per request, read to the end of its head and body.
class RequestRecorder {
 public:
  RequestRecorder() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address),
                      &length) != 0) {
      std::fprintf(stderr, "make_seeds: no loopback listener\n");
      std::exit(1);
    }
    port_ = ntohs(address.sin_port);
  }
  ~RequestRecorder() { ::close(listener_); }

  std::string Base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
  }

  // Sends `request` with the client's session; the bytes that arrived.
  std::string Record(HttpRequest request) {
    std::string received;
    std::thread server([&] { received = Serve(); });
    HttpSession session;
    bool done = false;
    session.Start(std::move(request), [&](HttpResponse) { done = true; });
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < end) {
      session.PollWaiting(std::chrono::milliseconds(50));
    }
    server.join();
    if (!done || received.empty()) {
      std::fprintf(stderr, "make_seeds: no request recorded\n");
      g_failed = true;
    }
    return received;
  }

 private:
  std::string Serve() {
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return {};
    std::string bytes;
    char buffer[4096];
    std::size_t wanted = std::string::npos;
    while (bytes.size() < wanted) {
      const ssize_t n = ::read(connection, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
      const std::size_t head_end = bytes.find("\r\n\r\n");
      if (wanted == std::string::npos && head_end != std::string::npos) {
        std::size_t body = 0;
        const std::size_t field = bytes.find("Content-Length: ");
        if (field != std::string::npos && field < head_end) {
          body = std::strtoul(bytes.c_str() + field + 16, nullptr, 10);
        }
        wanted = head_end + 4 + body;
      }
    }
    const std::string_view answer =
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
        "Content-Length: 2\r\nConnection: close\r\n\r\nok";
    if (::write(connection, answer.data(), answer.size()) < 0) bytes.clear();
    ::close(connection);
    return bytes;
  }

  int listener_ = -1;
  int port_ = 0;
};

// quick_request_fuzzer: request heads as the client sends them, and the
// variants the download loop has to tell apart.
void RequestSeeds(std::string_view upload_body) {
  RequestRecorder recorder;
  HttpRequest download;
  download.url = recorder.Base() + SettingsPackagePath();
  const std::string settings = recorder.Record(download);
  Write("quick_request", "get_settings_package.txt", settings);

  HttpRequest refresh;
  refresh.url = recorder.Base() + CopyTextPath(9, 'f');
  refresh.bypass_caches = true;
  refresh.discard_body = true;
  const std::string text = recorder.Record(refresh);
  Write("quick_request", "refresh_copy_text.txt", text);

  HttpRequest list;
  list.url = recorder.Base() + PracticeListPath(TextLanguage::kHungarian) +
             "?t=20240315";
  Write("quick_request", "get_list_with_query.txt", recorder.Record(list));

  HttpRequest post;
  post.url = recorder.Base() + std::string(kPracticeUploadPath);
  post.post = true;
  post.body = std::string(upload_body.substr(0, 600));
  post.content_type = "application/x-www-form-urlencoded";
  Write("quick_request", "post_upload.txt", recorder.Record(post));

  // Two requests on one connection.
  Write("quick_request", "pipelined.txt", settings + text);
  // As nginx passes it on: the client's address added, the connection
  // closed after the answer.
  std::string forwarded = settings;
  const std::size_t host_end = forwarded.find("\r\n", forwarded.find("Host:"));
  if (host_end != std::string::npos) {
    forwarded.insert(host_end + 2,
                     "X-Forwarded-For: 203.0.113.7\r\n"
                     "X-Forwarded-Proto: https\r\nConnection: close\r\n");
  }
  Write("quick_request", "forwarded_close.txt", forwarded);
  // A head whose lines end in a bare LF, and one cut short.
  std::string bare;
  for (const char c : settings) {
    if (c != '\r') bare += c;
  }
  Write("quick_request", "bare_line_feeds.txt", bare);
  Write("quick_request", "incomplete.txt", settings.substr(0, 30));
}

// evaluation_fuzzer: byte 0 the options, byte 1 the width, then the work,
// a NUL and the etalon. Mode 0x08: enter use detected, three repeats of a
// short task, a plain-text etalon, the correction device, ten minutes.
void EvaluationSeeds() {
  struct Pair {
    const char* seed;
    const char* etalon;
    const char* work;
    int mode;
    int width;
  };
  const Pair pairs[] = {
      {"garden_word_skipped", "examiner_garden.etalon.txt",
       "examiner_garden_word_skipped.work.txt", 0x08, 65},
      {"letter_enter_forgotten", "examiner_letter.etalon.txt",
       "examiner_letter_enter_forgotten.work.txt", 0x08 | 2, 65},
      {"meeting_enter_questions_no", "examiner_meeting.etalon.txt",
       "examiner_meeting_enter.work.txt", 0x08 | 1, 80},
      {"signs_ellipsis_typed", "examiner_signs.etalon.txt",
       "examiner_signs_ellipsis_typed.work.txt", 0x08, 65},
      {"short_flowing_three_times", "examiner_short_flowing.etalon.txt",
       "examiner_short_flowing_three_times.work.txt", 0x08, 65},
      {"no_header_paragraphs_narrow", "cases/no_header_paragraphs.etalon.txt",
       "cases/no_header_paragraphs.work.txt", 0x08 | 3, 40},
      {"invitation_rtf_etalon_no_minutes", "examiner_invitation.etalon.txt",
       "examiner_invitation_word_added.work.txt", 0x08 | 0x20 | 0x80, 65},
  };
  for (const Pair& pair : pairs) {
    Write("evaluation", std::string(pair.seed) + ".bin",
          Byte(pair.mode) + Byte(pair.width - 1) + Fixture(pair.work) +
              std::string(1, '\0') + Fixture(pair.etalon));
  }
  const std::string etalon = Fixture("examiner_mill.etalon.txt");
  Write("evaluation", "empty_work.bin",
        Byte(0x08) + Byte(64) + std::string(1, '\0') + etalon);
  // Width byte 255: a width the evaluation has to clamp.
  Write("evaluation", "odd_width.bin",
        Byte(0x08) + Byte(255) +
            Fixture("examiner_mill_word_skipped.work.txt") +
            std::string(1, '\0') + etalon);
  // No NUL: the texts split in the middle.
  Write("evaluation", "no_separator.bin",
        Byte(0x10) + Byte(30) + Fixture("examiner_meeting.etalon.txt"));
}

Evaluation EvaluatedGarden() {
  StoredEvaluationOptions options;
  options.width = 65;
  options.minutes = 10;
  return EvaluateStoredWork(Fixture("examiner_garden_word_skipped.work.txt"),
                            Fixture("examiner_garden.etalon.txt"), options);
}

// The work package of an online writing, as the result upload writes it.
std::vector<std::string> WorkLines(const Evaluation& evaluation,
                                   const std::string& work,
                                   const std::string& name_line) {
  WorkPackageInput input;
  input.preliminary_result = evaluation.score.preliminary_result;
  input.work_text = work;
  input.editor_text = work.substr(0, work.find_last_not_of("\r\n") + 1);
  input.irregularity_marks = "R";
  input.minutes = evaluation.score.minutes_reported;
  input.name_line = name_line;
  return WorkPackageLines(input);
}

// The body the client posts when it fills in an upload page as the upload
// channel does: the name without accents, the message, and for a
// competition work the proof under the contestant's key.
std::string UploadBody(UploadPage page, std::string_view path,
                       std::string_view email, std::string_view name,
                       std::string_view message, std::string_view key) {
  HtmlDocument document =
      ParseHtmlDocument(UploadFormPage(page, path),
                        std::string(kBase) + std::string(path), kHtmlType);
  if (document.forms.empty()) {
    std::fprintf(stderr, "make_seeds: the upload page has no form\n");
    g_failed = true;
    return {};
  }
  HtmlForm& form = document.forms[0];
  const std::string sent_name = SetNoEkezet(name, kUploadNameLength);
  form.Element("email")->value = Cp1250ToUtf8(email);
  form.Element("name")->value = Cp1250ToUtf8(sent_name);
  form.Element("message")->value = Cp1250ToUtf8(message);
  if (!key.empty()) {
    form.Element(kUploadProofField)->value =
        UploadProof(key, Cp1250ToUtf8(sent_name), Cp1250ToUtf8(message));
  }
  const Expected<HttpRequest> request = BuildFormSubmission(document, form);
  if (!request) {
    std::fprintf(stderr, "make_seeds: %s\n", request.error().c_str());
    g_failed = true;
    return {};
  }
  return request->body;
}

void UploadSeeds(const ContentBundle& bundle) {
  const Evaluation evaluation = EvaluatedGarden();
  if (!evaluation.evaluated.ok()) {
    std::fprintf(stderr, "make_seeds: %s\n",
                 evaluation.evaluated.error().c_str());
    g_failed = true;
    return;
  }
  const std::string practice_name = PackageNameLine(
      "Kiss Anna", "GY-12345678", false, CopyTextLanguage::kHungarian, "KOZ");
  const std::vector<std::string> practice =
      WorkLines(evaluation, Fixture("examiner_garden_word_skipped.work.txt"),
                practice_name);
  const std::string competition_name = PackageNameLine(
      "Nagy B\xE1lint", "VA1234", true, CopyTextLanguage::kHungarian, "FELN");
  const std::vector<std::string> competition =
      WorkLines(evaluation, Fixture("examiner_garden_four_words.work.txt"),
                competition_name);

  Write("manual_upload", "practice-GY-12345678.BIN",
        WorkPackageFileContent(practice));
  Write("manual_upload", "competition-VA1234.BIN",
        WorkPackageFileContent(competition));
  const std::string short_package =
      WorkPackageFileContent({"", "EL\xD5ZETES", "", "", "0p", practice_name});
  Write("manual_upload", "no_work-GY-12345678.BIN", short_package);
  Write("manual_upload", "truncated.BIN",
        WorkPackageFileContent(practice).substr(0, 120));

  const std::string practice_path(kPracticeUploadPath);
  Write("upload_form", "practice_full.form",
        UploadBody(UploadPage::kPractice, practice_path, kPracticeSenderEmail,
                   practice_name, UploadMessageText(practice, false), ""));
  Write("upload_form", "practice_short.form",
        UploadBody(UploadPage::kPractice, practice_path, kPracticeSenderEmail,
                   "_" + practice_name, UploadMessageText(practice, true), ""));
  Write("upload_form", "practice_manual.form",
        UploadBody(UploadPage::kPractice, practice_path, kPracticeSenderEmail,
                   "-" + practice_name, UploadMessageText(practice, true), ""));
  const auto key = bundle.contestant_upload_keys.find("VA1234");
  Write("upload_form", "competition_short.form",
        UploadBody(
            UploadPage::kCompetition, std::string(kCompetitionUploadPath),
            kCompetitionSenderEmail, "_" + competition_name,
            UploadMessageText(competition, true),
            key != bundle.contestant_upload_keys.end() ? key->second : ""));
  // The fields' own texts, as the server reads them out of a submission.
  Write("upload_form", "name_line.txt", Cp1250ToUtf8(practice_name));
  Write("upload_form", "result_figures.txt", Cp1250ToUtf8(practice[1]));

  RequestSeeds(UploadBody(UploadPage::kPractice, practice_path,
                          kPracticeSenderEmail, practice_name,
                          UploadMessageText(practice, false), ""));

  Write("html_form", "practice_page.html",
        Byte(2) + UploadFormPage(UploadPage::kPractice, practice_path));
  Write("html_form", "competition_page.html",
        Byte(2) + UploadFormPage(UploadPage::kCompetition,
                                 std::string(kCompetitionUploadPath)));
  // Without a Content-Type header the page's own declaration counts.
  Write("html_form", "test_page_no_header.html",
        Byte(0) +
            UploadFormPage(UploadPage::kTest, std::string(kTestUploadPath)));
  Write("html_form", "accepted.html",
        Byte(2) + UploadAcceptedPage(UploadPage::kPractice, 17));
  Write("html_form", "refused.html",
        Byte(2) + UploadRefusedPage("the \"name\" field is <missing> & empty"));
}

// copy_text_fuzzer: byte 0 the typing width, then the lines.
std::string WithWidth(int width, std::string_view text) {
  return Byte(width - 1) + std::string(text);
}

void ContentSeeds(const Content& content, const ContentBundle& bundle) {
  auto body = [&](const std::string& path) -> std::string {
    const auto it = bundle.resources.find(path);
    if (it != bundle.resources.end()) return it->second.body;
    std::fprintf(stderr, "make_seeds: no resource %s\n", path.c_str());
    g_failed = true;
    return {};
  };
  const char hungarian = LanguageLetter(TextLanguage::kHungarian);
  Write("package", "settings.bin", body(SettingsPackagePath()));
  Write("package", "directory.bin", body(content.directory_package_path));
  Write("package", "contestants.bin", body(ContestantListPath()));
  // The sample's three contestants make one bucket, which holds the lines.
  Write("package", "contestant_bucket.bin", body(ContestantBucketPath(0, 0)));
  Write("package", "practice_text.bin", body(CopyTextPath(9, hungarian)));
  Write("package", "competition_text.bin",
        body(CopyTextPath(CompetitionTextNumber(TextLanguage::kGerman), 'f')));
  const std::vector<std::string> settings(content.settings.begin(),
                                          content.settings.end());
  if (const Expected<std::string> text = EncodePackageText(settings)) {
    Write("package", "settings_inflated.txt", *text);
    // The check line no longer matches the payload.
    Write(
        "package", "settings_bad_check.bin",
        DeflateZlib(text->substr(0, text->rfind("\r\n", text->size() - 3) + 2) +
                    "123456\r\n"));
  }
  Write("package", "settings_truncated.bin",
        body(SettingsPackagePath()).substr(0, 20));

  Write("copy_text", "category_list.txt",
        WithWidth(65, body(CategoryListPath())));
  Write("copy_text", "version_file.txt",
        WithWidth(65, body(VersionFilePath())));
  Write("copy_text", "practice_list.txt",
        WithWidth(65, body(PracticeListPath(TextLanguage::kHungarian))));
  Write("copy_text", "practice_text_65.txt",
        WithWidth(65, JoinedLines(content.practice[0][8].lines)));
  if (content.competition[0]) {
    Write("copy_text", "competition_text_40.txt",
          WithWidth(40, JoinedLines(content.competition[0]->lines)));
  }
  Write("copy_text", "english_text_115.txt",
        WithWidth(115, JoinedLines(content.practice[1][1].lines)));

  for (const char* name : {"settings.txt", "categories.txt", "schools.txt",
                           "members.txt", "contestants.txt"}) {
    Copy("content_files", fs::path("server/sample-content") / name, name);
  }
  Copy("content_files",
       "server/sample-content/practice/magyar/09-rovid-mondatok.txt",
       "practice_text.txt");
  Copy("content_files", "server/sample-content/competition/nemet.txt",
       "competition_text.txt");

  for (const char* name :
       {"version.txt", "member-keys.txt", "contestant-keys.txt"}) {
    Copy("station_config", fs::path("server/sample-content") / name, name);
  }
}

void StationSeeds() {
  // A station set up as a classroom machine with a teacher password, as
  // billora-station writes the file.
  StationSetup classroom;
  classroom.classroom_start = true;
  classroom.teacher_password_hash = SaltedPasswordHash("Tan\xE1r 2024");
  if (classroom.teacher_password_hash.empty()) g_failed = true;
  Write("station_config", "BQSETUP.DAT",
        JoinedLines(WithStationSetup({}, classroom)));
  const std::vector<std::string> own_lines = {
      std::string(kShortTaskRepeatsLabel) + "5",
      std::string(kLongNamesLabel) + "igen"};
  Write("station_config", "BQSETUP-repeats5-no-password.DAT",
        JoinedLines(WithStationSetup(own_lines, StationSetup{})));
  // The same lines saved by an editor as UTF-8, with LF line ends.
  std::string utf8 = "\xEF\xBB\xBF";
  for (const std::string& line : WithStationSetup(own_lines, classroom)) {
    utf8 += Cp1250ToUtf8(line) + "\n";
  }
  Write("station_config", "BQSETUP-utf8.DAT", utf8);

  Write("station_config", "TANULO.DAT",
        JoinedLines({"/home/kiss.anna/Dokumentumok/DOLGOZAT/lev\xE9l.rtf",
                     "/home/kiss.anna/Dokumentumok/ETALON/lev\xE9l.txt",
                     kDefaultSoundWord, kHideMarksWord}));
  Write("station_config", "TANULO-sound-file.DAT",
        JoinedLines({"", "", "/usr/share/sounds/billora/kattan\xE1s.wav"}));

  // A class list grown the way the identification extends it.
  std::vector<std::string> classes;
  classes = WithNewStudent(classes, "9.A", false, "Kiss Anna", "KA");
  classes = WithNewStudent(classes, "9.A", true,
                           "Kov\xE1"
                           "cs-T\xF3th B\xE9la",
                           "KTB");
  classes = WithNewStudent(classes, "10.B", false,
                           "\xC1"
                           "bel \xC9va",
                           "\xC1\xC9");
  classes = WithNewStudent(classes, "10.B", true, "Nagy P\xE9ter", "NP");
  Write("station_config", "Nevsor.txt", JoinedLines(classes));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seed_maker REPOSITORY CORPUS\n");
    return 2;
  }
  g_repository = argv[1];
  g_corpus = argv[2];

  const Expected<Content> content =
      LoadContent(g_repository / "server/sample-content", kBase);
  if (!content) {
    std::fprintf(stderr, "make_seeds: %s\n", content.error().c_str());
    return 1;
  }
  // The sample content's member-keys.txt holds every key: nothing is
  // derived.
  MemberKeyring keyring;
  const Expected<ContentBundle> bundle = BuildBundle(*content, keyring);
  if (!bundle) {
    std::fprintf(stderr, "make_seeds: %s\n", bundle.error().c_str());
    return 1;
  }

  ContentSeeds(*content, *bundle);
  EvaluationSeeds();
  UploadSeeds(*bundle);
  StationSeeds();
  for (const char* name : {"evaluation_written.rtf", "evaluation_resaved.rtf",
                           "plain.rtf", "formatting.rtf"}) {
    Copy("rtf_reader", fs::path("tests/data/rtf") / name, name);
  }
  return g_failed ? 1 : 0;
}
