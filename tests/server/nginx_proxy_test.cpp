// Debian's nginx with the site of server/deploy/nginx-billora.conf (its
// ports, upstream and certificate paths replaced) in front of a real
// billora-server on loopback, with a certificate made for the test: the
// packages, the upload pages and the boards through HTTPS, and the client
// address the server logs: the one nginx passes on, never one a client
// wrote itself.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/online/form_submission.h"
#include "engine/online/html_document.h"
#include "engine/online/package_codec.h"
#include "engine/online/upload_channel.h"
#include "tests/server/school_contestants.h"
#include "tests/server/work_upload.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/server_process.h"
#include "tests/support/whole_file.h"

namespace billora::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The deploy folder sits beside the sample content folder, under the same parent.
const fs::path kDeploy =
    fs::path(BILLORA_SAMPLE_CONTENT).parent_path() / "deploy";
const fs::path kTlsSite = kDeploy / "nginx-billora.conf";
const fs::path kHttpSite = kDeploy / "nginx-billora-http.conf";
const fs::path kRenewalHook = kDeploy / "certbot-reload-nginx";

// Searches PATH with the sbin and bin folders appended, so that a program in those folders is
// found even when PATH lacks them. Returns the first executable match, or an empty string when
// there is none.
std::string FindProgram(const std::string& name) {
  std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "";
  path += ":/usr/sbin:/sbin:/usr/bin";
  std::size_t start = 0;
  // The condition start <= size lets a final empty segment be seen, and end > start skips empty
  // segments, so "/a::/b" tries only "/a" and "/b".
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    const fs::path candidate = fs::path(path.substr(start, end - start)) / name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) {
      return candidate.string();
    }
    start = end + 1;
  }
  return {};
}

// A loopback port nothing listens on now.
int FreePort() {
  // Binding to port 0 lets the kernel pick a free loopback port, which getsockname reads back. The
  // socket is closed before returning so that nginx or the server can bind the port. The result is
  // 0 when binding or reading the port fails.
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  close(sock);
  return port;
}

// Replaces `from`, which must be in `text` exactly `times` times.
bool ReplaceAll(std::string& text, const std::string& from,
                const std::string& to, int times) {
  // The search resumes after the inserted text, so a replacement that contains `from` is neither
  // counted nor replaced again. A count other than `times` fails the test, which shows that the
  // site file's lines have changed.
  int found = 0;
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
    ++found;
  }
  EXPECT_EQ(found, times) << "the site no longer has: " << from;
  return found == times;
}

// The plain-HTTP site on `http_port`, the challenges from `webroot`.
std::string HttpSite(int http_port, const fs::path& webroot) {
  // Drops the IPv6 listen line, binds the site to a loopback address on the test port and serves
  // the challenges from `webroot`.
  std::string site = ReadWholeFile(kHttpSite);
  EXPECT_FALSE(site.empty()) << kHttpSite;
  ReplaceAll(site, "listen [::]:80;\n", "", 1);
  ReplaceAll(site, "listen 80;",
             "listen 127.0.0.1:" + std::to_string(http_port) + ";", 1);
  ReplaceAll(site, "root /var/www/letsencrypt;",
             "root " + webroot.string() + ";", 1);
  return site;
}

// The TLS site on `https_port` in front of the server on `server_port`,
// with the certificate certbot's live folder would hold in `live`.
std::string TlsSite(int https_port, int server_port, const fs::path& live) {
  // Removes the IPv6 listen line, moves the TLS listen to a loopback port and points the upstream
  // at the test server's port. The live path occurs twice in the site, once for the certificate
  // and once for the key, hence the count of 2.
  std::string site = ReadWholeFile(kTlsSite);
  EXPECT_FALSE(site.empty()) << kTlsSite;
  ReplaceAll(site, "listen [::]:443 ssl http2;\n", "", 1);
  ReplaceAll(site, "listen 443 ssl http2;",
             "listen 127.0.0.1:" + std::to_string(https_port) + " ssl http2;",
             1);
  ReplaceAll(site, "server 127.0.0.1:8077;",
             "server 127.0.0.1:" + std::to_string(server_port) + ";", 1);
  ReplaceAll(site, "/etc/letsencrypt/live/billora.example.org/",
             live.string() + "/", 2);
  return site;
}

// nginx's own configuration in `prefix`, everything it writes kept there,
// with the sites `prefix`/sites-enabled/* as Debian's nginx.conf has them.
void WriteNginxConf(const fs::path& prefix) {
  // Every path nginx writes lies under `prefix`, so nginx runs without touching any system folder.
  // The temp folder is opened to all users because workers started as root run as another user.
  fs::create_directories(prefix / "temp");
  fs::create_directories(prefix / "sites-enabled");
  fs::permissions(prefix / "temp", fs::perms::all);
  const std::string p = prefix.string();
  WriteWholeFile(prefix / "nginx.conf",
                 "worker_processes 1;\n"
                 "pid " +
                     p +
                     "/nginx.pid;\n"
                     "error_log " +
                     p +
                     "/error.log warn;\n"
                     "events { worker_connections 256; }\n"
                     "http {\n"
                     "  access_log off;\n"
                     "  client_body_temp_path " +
                     p +
                     "/temp/body;\n"
                     "  proxy_temp_path " +
                     p +
                     "/temp/proxy;\n"
                     "  fastcgi_temp_path " +
                     p +
                     "/temp/fastcgi;\n"
                     "  uwsgi_temp_path " +
                     p +
                     "/temp/uwsgi;\n"
                     "  scgi_temp_path " +
                     p +
                     "/temp/scgi;\n"
                     "  include " +
                     p +
                     "/sites-enabled/*;\n"
                     "}\n");
}

// A self-made certificate for 127.0.0.1 named `name`, as fullchain.pem and
// privkey.pem in `live`.
ProcessResult MakeCertificate(const std::string& openssl, const fs::path& live,
                              const std::string& name,
                              const fs::path& scratch) {
  // Makes an EC key without a passphrase (-nodes) and a self-signed certificate valid for two
  // days. The certificate names the loopback IP and localhost so that curl accepts it for the
  // loopback address. Being self-signed, it is its own chain, which is why curl can trust
  // fullchain.pem as its only authority.
  fs::create_directories(live);
  return RunProcess(
      openssl,
      {"req", "-x509", "-newkey", "ec", "-pkeyopt",
       "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
       "/CN=" + name, "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
       "-keyout", (live / "privkey.pem").string(), "-out",
       (live / "fullchain.pem").string()},
      scratch);
}

struct CurlAnswer {
  // The status stays 0 when curl itself failed.
  int status = 0;  // 0: no answer
  std::string body;
  std::string head;

  std::string Header(const std::string& name) const {
    // Matches "name:" case-insensitively at the start of a header line and returns the first such
    // value without its line end, or "" when the header is absent. The name goes into the pattern
    // unescaped.
    const std::regex line("(^|\n)" + name + ": *([^\r\n]*)", std::regex::icase);
    std::smatch match;
    return std::regex_search(head, match, line) ? match[2].str() : "";
  }
};

class NginxInFront : public testing::Test {
 protected:
  void SetUp() override {
    // Ignoring SIGPIPE keeps a write to a closed connection from ending the test process.
    std::signal(SIGPIPE, SIG_IGN);
    nginx_ = FindProgram("nginx");
    curl_ = FindProgram("curl");
    const std::string openssl = FindProgram("openssl");
    if (nginx_.empty() || curl_.empty() || openssl.empty()) {
      GTEST_SKIP() << "needs nginx, curl and openssl "
                      "(scripts/install-deps.sh installs them)";
    }
    ASSERT_FALSE(temp_.path().empty());
    // nginx's workers run as nobody when nginx is started as root.
    fs::permissions(temp_.path(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec |
                                      fs::perms::others_read |
                                      fs::perms::others_exec);
    scratch_ = temp_.path() / "scratch";
    fs::create_directories(scratch_);
    const fs::path live = temp_.path() / "tls";
    cert_ = live / "fullchain.pem";
    const ProcessResult made =
        MakeCertificate(openssl, live, "billora test", scratch_);
    ASSERT_EQ(made.exit_code, 0) << made.err;

    // The loop only makes the two ports differ; FreePort has already closed both sockets.
    http_port_ = FreePort();
    do {
      https_port_ = FreePort();
    } while (https_port_ == http_port_);
    ASSERT_GT(http_port_, 0);
    https_base_ = "https://127.0.0.1:" + std::to_string(https_port_);

    database_ = temp_.path() / "billora.db";
    const fs::path content = CopyContent(BILLORA_SAMPLE_CONTENT, temp_.path());
    PrepareContent(content);
    // The server gets the HTTPS address as its public URL and loopback as a trusted proxy, so it
    // believes the forwarded address that nginx sets.
    server_ = std::make_unique<ServerProcess>(ServerSetup{
        BILLORA_SERVER_BIN, content, database_, temp_.path() / "run",
        std::vector<std::string>{"--public-url", https_base_, "--trusted-proxy",
                                 "127.0.0.1"}});
    ASSERT_TRUE(server_->Start()) << server_->ErrorOutput();

    const fs::path prefix = temp_.path() / "nginx";
    WriteNginxConf(prefix);
    WriteWholeFile(prefix / "sites-enabled" / "billora-http",
                   HttpSite(http_port_, temp_.path() / "acme"));
    WriteWholeFile(prefix / "sites-enabled" / "billora",
                   TlsSite(https_port_, server_->port(), live));
    const std::string p = prefix.string();
    error_log_ = prefix / "error.log";
    nginx_process_ = std::make_unique<BackgroundProcess>();
    // "daemon off" keeps nginx in the foreground, so BackgroundProcess owns the process and ends
    // it.
    nginx_process_->Start(
        {nginx_, "-p", p, "-c", p + "/nginx.conf", "-g", "daemon off;"},
        prefix / "stderr.txt", prefix / "stderr.txt");
    // Polls up to 200 times, 50 ms apart, about 10 s, until a package comes through HTTPS. If
    // nginx has died, the test fails at once with nginx's output.
    for (int i = 0; i < 200; ++i) {
      if (Curl({https_base_ + "/bq/lista.txt270"}).status == 200) return;
      ASSERT_TRUE(nginx_process_->Running())
          << ReadWholeFile(prefix / "stderr.txt") << ReadWholeFile(error_log_);
      std::this_thread::sleep_for(50ms);
    }
    FAIL() << "nginx does not answer: " << ReadWholeFile(error_log_);
  }

  // Changes to the content before the server starts.
  virtual void PrepareContent(const fs::path&) {}

  // curl with the test's certificate as the only one it trusts; no redirect
  // is followed.
  CurlAnswer Curl(std::vector<std::string> args) {
    // Removing the old output files keeps a failed run from leaving the previous answer behind.
    const fs::path body = scratch_ / "body";
    const fs::path head = scratch_ / "head";
    fs::remove(body);
    fs::remove(head);
    std::vector<std::string> all = {
        "-sS",          "--max-time", "20",          "--cacert",
        cert_.string(), "-o",         body.string(), "-D",
        head.string(),  "-w",         "%{http_code}"};
    all.insert(all.end(), args.begin(), args.end());
    const ProcessResult run = RunProcess(curl_, all, scratch_);
    CurlAnswer answer;
    // -w writes only the status code to stdout, and a non-zero curl exit leaves the status at 0.
    // Without -L, a redirect comes back as it is.
    if (run.exit_code == 0) answer.status = std::atoi(run.out.c_str());
    answer.body = ReadWholeFile(body);
    answer.head = ReadWholeFile(head);
    return answer;
  }

  // `count` requests from 127.0.0.3 in one curl run (on one connection):
  // the statuses in order. A POST sends a form nobody would accept.
  std::vector<int> ManyRequests(const std::string& url, int count, bool post) {
    const fs::path config = scratch_ / "many.curlrc";
    std::string lines;
    // Writes one url/output pair per request into a curl config file. The -w format ends in a
    // newline, so the output holds one status per line, read back in order.
    for (int i = 0; i < count; ++i) {
      lines += "url = \"" + url + "\"\noutput = \"/dev/null\"\n";
    }
    WriteWholeFile(config, lines);
    std::vector<std::string> args = {
        "-sS",          "--max-time", "60", "--cacert",       cert_.string(),
        "--interface",  "127.0.0.3",  "-w", "%{http_code}\n", "-K",
        config.string()};
    if (post) args.insert(args.end(), {"--data-binary", "email=x"});
    const ProcessResult run = RunProcess(curl_, args, scratch_);
    std::vector<int> statuses;
    std::istringstream out(run.out);
    for (int status; out >> status;) statuses.push_back(status);
    return statuses;
  }

  std::string Direct(const std::string& path) const {
    // Goes straight to the server's port, past nginx, to serve as the reference for byte-for-byte
    // comparisons.
    httplib::Client client("127.0.0.1", server_->port());
    const httplib::Result result = client.Get(path.c_str());
    EXPECT_TRUE(result && result->status == 200) << path;
    return result ? result->body : "";
  }

  // Waits for the server's log to have a line that matches `pattern` (the
  // log is written in batches).
  bool Logged(const std::string& pattern) const {
    const std::regex line(pattern);
    // Tries up to 100 times, 50 ms apart, about 5 s.
    for (int i = 0; i < 100; ++i) {
      if (std::regex_search(server_->ErrorOutput(), line)) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  ScratchFolder temp_{"billora-server-test"};
  fs::path scratch_;
  fs::path cert_;
  fs::path database_;
  fs::path error_log_;
  std::string nginx_;
  std::string curl_;
  int http_port_ = 0;
  int https_port_ = 0;
  std::string https_base_;
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<BackgroundProcess> nginx_process_;
};

// "<time> CLIENT METHOD PATH STATUS "
std::string LogLine(const std::string& client, const std::string& method,
                    const std::string& path, int status) {
  // Escapes regex metacharacters so that the client and path match literally: "/bq/lista.txt27"
  // becomes "/bq/lista\.txt27". The space after the path keeps it from matching
  // "/bq/lista.txt270". The timestamp pattern counts only at the start of the log or of a line.
  const auto escaped = [](const std::string& text) {
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"),
                              R"(\$&)");
  };
  return "(^|\n)\\d{4}-\\d\\d-\\d\\dT[0-9:.]+Z " + escaped(client) + " " +
         method + " " + escaped(path) + " " + std::to_string(status) + " ";
}

TEST_F(NginxInFront, PackagesComeThroughHttpsByteForByte) {
  for (const std::string path : {"/bq/szoveg61.binf", "/bq/g.bin",
                                 "/bq/lista.txt27", "/bq/lista.txtff"}) {
    const CurlAnswer answer =
        Curl({"--interface", "127.0.0.3", https_base_ + path});
    ASSERT_EQ(answer.status, 200) << path;
    EXPECT_EQ(answer.body, Direct(path)) << path;
    EXPECT_FALSE(answer.body.empty()) << path;
    // The logged line must carry the body size after the status, which shows that the whole
    // package went out to the address curl used.
    EXPECT_TRUE(Logged(LogLine("127.0.0.3", "GET", path, 200) +
                       std::to_string(answer.body.size()) + " "))
        << path << "\n"
        << server_->ErrorOutput();
  }
  // The settings package sends the clients to the upload pages through
  // nginx.
  const Expected<PackageContent> settings = DecodePackage(Direct("/bq/g.bin"));
  ASSERT_TRUE(settings) << settings.error();
  ASSERT_FALSE(settings->payload.empty());
  // The first payload entry must equal the --public-url given in SetUp followed by the practice
  // page path.
  EXPECT_EQ(settings->payload[0], https_base_ + "/feltoltes/gyakorlas");
}

TEST_F(NginxInFront, PracticeUploadThroughHttpsLandsOnTheBoard) {
  const CurlAnswer page =
      Curl({"--interface", "127.0.0.3", https_base_ + "/feltoltes/gyakorlas"});
  ASSERT_EQ(page.status, 200);
  HtmlDocument document =
      ParseHtmlDocument(page.body, https_base_ + "/feltoltes/gyakorlas",
                        page.Header("Content-Type"));
  ASSERT_FALSE(document.forms.empty());
  // The form is filled in with a client's values, turned into a request by the client's own
  // submission code, and then sent by curl from a body file.
  HtmlForm& form = document.forms[0];
  Writing writing;
  writing.student = "Proxy Piroska";
  writing.upload_id = "GY-77770001";
  for (const auto& [field, value] :
       {std::pair{"email", std::string(kPracticeSenderEmail)},
        {"name", NameField("", writing)},
        {"message", Message(writing, false)}}) {
    FormControl* control = form.Element(field);
    ASSERT_NE(control, nullptr) << field;
    control->value = value;
  }
  const Expected<HttpRequest> request = BuildFormSubmission(document, form);
  ASSERT_TRUE(request && request->post);
  ASSERT_EQ(request->url, https_base_ + "/feltoltes/gyakorlas");
  const fs::path body = temp_.path() / "upload-body";
  WriteWholeFile(body, request->body);
  const CurlAnswer answer =
      Curl({"--interface", "127.0.0.3", "-H",
            "Content-Type: " + request->content_type, "--data-binary",
            "@" + body.string(), request->url});
  ASSERT_EQ(answer.status, 200) << answer.body;
  // The confirmation marker in the answer, and the name on the practice board, show that the
  // upload reached the server intact.
  EXPECT_NE(answer.body.find(kConfirmationMarker), std::string::npos);

  const CurlAnswer board = Curl({https_base_ + "/eredmenyek/gyakorlas"});
  ASSERT_EQ(board.status, 200);
  const HtmlDocument board_page =
      ParseHtmlDocument(board.body, https_base_, board.Header("Content-Type"));
  EXPECT_NE(board_page.body_text.find("Proxy Piroska"), std::string::npos)
      << board_page.body_text;
  // The POST must be logged under the address curl sent from.
  EXPECT_TRUE(Logged(LogLine("127.0.0.3", "POST", "/feltoltes/gyakorlas", 200)))
      << server_->ErrorOutput();
}

TEST_F(NginxInFront, ForwardedForIsBelievedOnlyAsNginxWroteIt) {
  // Through nginx, a client's own header is replaced by its address.
  const CurlAnswer proxied = Curl({"--interface", "127.0.0.3", "-H",
                                   "X-Forwarded-For: 198.51.100.66, 127.0.0.1",
                                   https_base_ + "/bq/lista.txt270"});
  EXPECT_EQ(proxied.status, 200);
  // The log shows only the sending interface's address; the check at the end makes sure the forged
  // address appears nowhere.
  EXPECT_TRUE(Logged(LogLine("127.0.0.3", "GET", "/bq/lista.txt270", 200)))
      << server_->ErrorOutput();
  // Straight to the server from an address that is no proxy: the header is
  // the client's word and is not believed, on the event loop and on the
  // full server alike.
  const std::string direct =
      "http://127.0.0.1:" + std::to_string(server_->port());
  for (const std::string path : {"/bq/lista.txt27", "/eredmenyek/verseny"}) {
    // The sending address is not the trusted proxy configured in SetUp, so the server logs the
    // connection's own address.
    const CurlAnswer answer =
        Curl({"--interface", "127.0.0.2", "-H",
              "X-Forwarded-For: 198.51.100.77", direct + path});
    EXPECT_EQ(answer.status, 200) << path;
    EXPECT_TRUE(Logged(LogLine("127.0.0.2", "GET", path, 200)))
        << path << "\n"
        << server_->ErrorOutput();
  }
  // Neither forged address may appear anywhere in the server's output.
  const std::string log = server_->ErrorOutput();
  EXPECT_EQ(log.find("198.51.100.66"), std::string::npos) << log;
  EXPECT_EQ(log.find("198.51.100.77"), std::string::npos) << log;
}

TEST_F(NginxInFront, PlainHttpIsSentToHttpsAndLargeBodiesStopAtNginx) {
  const CurlAnswer plain =
      Curl({"http://127.0.0.1:" + std::to_string(http_port_) + "/bq/g.bin"});
  // A 308 keeps the method and body across the redirect. The Location carries no port, so it names
  // the default HTTPS port, not the test's.
  EXPECT_EQ(plain.status, 308);
  EXPECT_EQ(plain.Header("Location"), "https://127.0.0.1/bq/g.bin");

  const fs::path big = temp_.path() / "big-body";
  // 2 << 20 gives 2,097,152 bytes of 'x'. The 413 page with nginx's footer shows that nginx
  // refused the body before the server saw it.
  WriteWholeFile(big, "email=a&name=b&message=" + std::string(2 << 20, 'x'));
  const CurlAnswer answer = Curl(
      {"-H", "Content-Type: application/x-www-form-urlencoded", "--data-binary",
       "@" + big.string(), https_base_ + "/feltoltes/gyakorlas"});
  EXPECT_EQ(answer.status, 413);
  EXPECT_NE(answer.body.find("<center>nginx</center>"), std::string::npos)
      << answer.body;
}

TEST_F(NginxInFront, SeveralRangesGetTheWholeBody) {
  // Thousands of overlapping ranges, through nginx to the server.
  std::string ranges = "bytes=0-";
  // "bytes=0-" plus 2699 more ",0-" makes 2700 ranges, and the server answers 200 with the whole
  // body. A single range still gets 206 and its 10 bytes.
  for (int i = 1; i < 2700; ++i) ranges += ",0-";
  const std::string package = "/bq/szoveg61.binf";
  const CurlAnswer whole =
      Curl({"-H", "Range: " + ranges, https_base_ + package});
  EXPECT_EQ(whole.status, 200);
  EXPECT_EQ(whole.body, Direct(package));
  const CurlAnswer part =
      Curl({"-H", "Range: bytes=0-9", https_base_ + package});
  EXPECT_EQ(part.status, 206);
  EXPECT_EQ(part.body, Direct(package).substr(0, 10));

  // A file nginx serves itself: two ranges are answered as none.
  const fs::path challenge =
      temp_.path() / "acme" / ".well-known" / "acme-challenge" / "token";
  // nginx serves this file from the challenge webroot without involving the server. Asking for two
  // ranges of it returns the whole 16-byte file with 200.
  fs::create_directories(challenge.parent_path());
  WriteWholeFile(challenge, "0123456789abcdef");
  const CurlAnswer token =
      Curl({"-H", "Range: bytes=0-1,4-5",
            "http://127.0.0.1:" + std::to_string(http_port_) +
                "/.well-known/acme-challenge/token"});
  EXPECT_EQ(token.status, 200);
  EXPECT_EQ(token.body, "0123456789abcdef");
}

TEST_F(NginxInFront, UploadPostsOfOneAddressAreLimitedButPageLoadsAreNot) {
  const std::string page = https_base_ + "/feltoltes/gyakorlas";
  // All 80 page loads from one address pass, so the limit applies only to POSTs.
  const std::vector<int> loads = ManyRequests(page, 80, false);
  EXPECT_EQ(loads, std::vector<int>(80, 200));
  // A burst of 60 goes through at once (to the server, which refuses the
  // form); beyond it nginx answers 429 until the rate lets more through.
  const std::vector<int> posts = ManyRequests(page, 80, true);
  ASSERT_EQ(posts.size(), 80u);
  // A 400 comes from the server refusing the form and a 429 comes from nginx. Together they must
  // cover all 80 requests, and the first 60 must all reach the server.
  const auto refused = std::count(posts.begin(), posts.end(), 400);
  const auto limited = std::count(posts.begin(), posts.end(), 429);
  EXPECT_EQ(refused + limited, 80);
  EXPECT_GE(refused, 60);
  EXPECT_GT(limited, 0);
  EXPECT_TRUE(std::all_of(posts.begin(), posts.begin() + 60,
                          [](int status) { return status == 400; }));
}

// A school's class behind one address: the shipped limits let its
// contestants' uploads through.
class SchoolThroughNginx : public NginxInFront {
 protected:
  // 60 contestants, each sending two uploads, make 120 requests.
  static constexpr int kContestants = 60;
  void PrepareContent(const fs::path& content) override {
    AddSchoolContestants(content, kContestants);
  }
};

TEST_F(SchoolThroughNginx, SixtyContestantsSendShortAndFullUploadsAtOnce) {
  const std::string page_url = https_base_ + "/feltoltes/verseny";
  const CurlAnswer page = Curl({"--interface", "127.0.0.3", page_url});
  ASSERT_EQ(page.status, 200);
  // Every contestant's short and full upload from 127.0.0.3, all at once
  // (a contestant on a connection of its own), in one run of curl.
  std::string config;
  // "next" between entries keeps one transfer's options from carrying into the following one, so
  // each entry repeats its own url, body, header, certificate and interface.
  for (int i = 1; i <= kContestants; ++i) {
    for (const bool short_upload : {true, false}) {
      const FormPost post = SchoolUpload(
          page.body, page_url, page.Header("Content-Type"), i, short_upload);
      ASSERT_FALSE(post.body.empty()) << i;
      const fs::path body = scratch_ / ("upload-" + std::to_string(i) +
                                        (short_upload ? "-short" : "-full"));
      WriteWholeFile(body, post.body);
      if (!config.empty()) config += "next\n";
      config += "url = \"" + page_url +
                "\"\n"
                "data-binary = \"@" +
                body.string() +
                "\"\n"
                "header = \"Content-Type: " +
                post.content_type +
                "\"\n"
                "cacert = \"" +
                cert_.string() +
                "\"\n"
                "interface = \"127.0.0.3\"\n"
                "output = \"/dev/null\"\n"
                "write-out = \"%{http_code}\\n\"\n";
    }
  }
  const fs::path config_file = scratch_ / "school.curlrc";
  WriteWholeFile(config_file, config);
  // --parallel with up to 60 transfers at once sends the requests concurrently, and every one of
  // the 120 must answer 200.
  const ProcessResult run =
      RunProcess(curl_,
                 {"-sS", "--max-time", "60", "--parallel", "--parallel-max",
                  std::to_string(kContestants), "-K", config_file.string()},
                 scratch_);
  std::vector<int> statuses;
  std::istringstream out(run.out);
  for (int status; out >> status;) statuses.push_back(status);
  EXPECT_EQ(statuses, std::vector<int>(2 * kContestants, 200)) << run.err;
  // Opens the database read-only to count results; the count must equal the number of contestants,
  // each with a row on the competition board with rank 2.
  sqlite3* db = nullptr;
  ASSERT_EQ(
      sqlite3_open_v2(database_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
      SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT count(*) FROM results WHERE "
                               "board='competition' AND rank=2",
                               -1, &statement, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), kContestants);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// The guide's order on a fresh machine: the plain-HTTP site alone (no
// certificate yet), the certificate through its challenge folder, then the
// TLS site; at a renewal the deploy hook reloads nginx. A self-made
// certificate stands in for certbot's.
class DeployByTheGuide : public testing::Test {
 protected:
  // No server or nginx starts here. The live folder has the path layout of certbot's live folder,
  // so TlsSite's path replacement lands in it, and the HTTP site serves challenges from the
  // webroot.
  void SetUp() override {
    nginx_ = FindProgram("nginx");
    curl_ = FindProgram("curl");
    openssl_ = FindProgram("openssl");
    if (nginx_.empty() || curl_.empty() || openssl_.empty()) {
      GTEST_SKIP() << "needs nginx, curl and openssl "
                      "(scripts/install-deps.sh installs them)";
    }
    // nginx's workers run as nobody when nginx is started as root.
    fs::permissions(temp_.path(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec |
                                      fs::perms::others_read |
                                      fs::perms::others_exec);
    scratch_ = temp_.path() / "scratch";
    fs::create_directories(scratch_);
    prefix_ = temp_.path() / "nginx";
    live_ = temp_.path() / "letsencrypt" / "live" / "billora.example.org";
    webroot_ = temp_.path() / "www" / "letsencrypt";
    http_port_ = FreePort();
    do {
      https_port_ = FreePort();
    } while (https_port_ == http_port_);
  }

  // Adds the prefix and config to any nginx command; the test uses it for the -t check and for -s
  // reload of the running instance.
  ProcessResult Nginx(std::vector<std::string> args) {
    args.insert(args.end(), {"-p", prefix_.string(), "-c",
                             (prefix_ / "nginx.conf").string()});
    return RunProcess(nginx_, args, scratch_);
  }

  // The status of `url`, trusting only the certificate now in `live_`.
  int Status(const std::string& url) {
    // Returns 0 when curl fails, including when the served certificate is not the one now in
    // live_.
    const ProcessResult run =
        RunProcess(curl_,
                   {"-sS", "--max-time", "10", "--cacert",
                    (live_ / "fullchain.pem").string(), "-o",
                    (scratch_ / "body").string(), "-w", "%{http_code}", url},
                   scratch_);
    return run.exit_code == 0 ? std::atoi(run.out.c_str()) : 0;
  }

  // Waits (nginx starting, a reload taking over) for `url` to answer
  // `status`.
  bool Answers(const std::string& url, int status) {
    // Tries up to 200 times, 50 ms apart, about 10 s.
    for (int i = 0; i < 200; ++i) {
      if (Status(url) == status) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  ScratchFolder temp_{"billora-server-test"};
  fs::path scratch_;
  fs::path prefix_;
  fs::path live_;
  fs::path webroot_;
  std::string nginx_;
  std::string curl_;
  std::string openssl_;
  int http_port_ = 0;
  int https_port_ = 0;
};

TEST_F(DeployByTheGuide, PlainHttpFirstThenTheCertificateThenTlsAndRenewals) {
  const std::unique_ptr<ServerProcess> server = StartFreshServer(
      BILLORA_SERVER_BIN, BILLORA_SAMPLE_CONTENT, temp_.path() / "server");
  ASSERT_TRUE(server->Running()) << server->ErrorOutput();
  const std::string http = "http://127.0.0.1:" + std::to_string(http_port_);
  const std::string https = "https://127.0.0.1:" + std::to_string(https_port_);

  // The plain-HTTP site alone: nginx takes it without any certificate and
  // answers the challenge over plain HTTP.
  WriteNginxConf(prefix_);
  WriteWholeFile(prefix_ / "sites-enabled" / "billora-http",
                 HttpSite(http_port_, webroot_));
  // nginx -t passes with only the plain-HTTP site enabled and no certificate on disk.
  const ProcessResult plain_checked = Nginx({"-t"});
  ASSERT_EQ(plain_checked.exit_code, 0) << plain_checked.err;
  BackgroundProcess nginx;
  ASSERT_TRUE(
      nginx.Start({nginx_, "-p", prefix_.string(), "-c",
                   (prefix_ / "nginx.conf").string(), "-g", "daemon off;"},
                  scratch_ / "nginx.out", scratch_ / "nginx.out"));
  // The token lies in the webroot that the HTTP site serves, and the body Status saved must equal
  // it; a package path on plain HTTP is redirected with 308.
  const fs::path token = webroot_ / ".well-known" / "acme-challenge" / "t0k3n";
  WriteWholeFile(token, "t0k3n.thumbprint");
  ASSERT_TRUE(Answers(http + "/.well-known/acme-challenge/t0k3n", 200))
      << ReadWholeFile(scratch_ / "nginx.out");
  EXPECT_EQ(ReadWholeFile(scratch_ / "body"), "t0k3n.thumbprint");
  EXPECT_EQ(Status(http + "/bq/g.bin"), 308);

  // The TLS site before its certificate exists fails the check: that is
  // why it comes last.
  WriteWholeFile(prefix_ / "sites-enabled" / "billora",
                 TlsSite(https_port_, server->port(), live_));
  // With the TLS site present but no certificate, the check fails and names fullchain.pem.
  const ProcessResult too_early = Nginx({"-t"});
  EXPECT_NE(too_early.exit_code, 0);
  EXPECT_NE(too_early.err.find("fullchain.pem"), std::string::npos)
      << too_early.err;

  // certbot has left the certificate: check, reload, and the site serves.
  ASSERT_EQ(
      MakeCertificate(openssl_, live_, "billora first", scratch_).exit_code, 0);
  const ProcessResult checked = Nginx({"-t"});
  ASSERT_EQ(checked.exit_code, 0) << checked.err;
  // The reload makes the running nginx take up the TLS site, and Answers waits until the new
  // workers serve it.
  ASSERT_EQ(Nginx({"-s", "reload"}).exit_code, 0);
  ASSERT_TRUE(Answers(https + "/bq/lista.txt270", 200))
      << ReadWholeFile(prefix_ / "error.log");

  // A renewal replaces the files; nginx serves the old certificate until
  // the deploy hook reloads it (systemctl reload nginx, here the same
  // reload of this test's nginx).
  ASSERT_EQ(access(kRenewalHook.c_str(), X_OK), 0) << kRenewalHook;
  // The renewed certificate replaces both files in live_.
  ASSERT_EQ(
      MakeCertificate(openssl_, live_, "billora renewed", scratch_).exit_code,
      0);
  // Status trusts only the new file, so the old certificate that nginx still serves fails
  // verification and gives 0.
  EXPECT_EQ(Status(https + "/bq/lista.txt270"), 0);
  const fs::path shims = temp_.path() / "shims";
  // The shim accepts only "reload nginx" and turns it into a reload of this test's nginx; any
  // other arguments make it exit 1.
  WriteWholeFile(shims / "systemctl",
                 "#!/bin/sh\n"
                 "[ \"$*\" = \"reload nginx\" ] || exit 1\n"
                 "exec " +
                     nginx_ + " -p " + prefix_.string() + " -c " +
                     (prefix_ / "nginx.conf").string() + " -s reload\n");
  // owner_all makes the shim executable.
  fs::permissions(shims / "systemctl", fs::perms::owner_all);
  const std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "";
  // The shim folder goes first in PATH so that the hook finds it. PATH is restored right after,
  // because setenv changes it for the whole test process.
  setenv("PATH", (shims.string() + ":" + path).c_str(), 1);
  const ProcessResult hook = RunProcess(kRenewalHook.string(), {}, scratch_);
  setenv("PATH", path.c_str(), 1);
  ASSERT_EQ(hook.exit_code, 0) << hook.err;
  // After the hook's reload, nginx serves the new certificate and curl trusts it again.
  EXPECT_TRUE(Answers(https + "/bq/lista.txt270", 200))
      << ReadWholeFile(prefix_ / "error.log");
}

}  // namespace
}  // namespace billora::test
