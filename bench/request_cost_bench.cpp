// What one request of each kind costs the real billora-server, in CPU time
// of the server process (user + system, from /proc), not in wall time: the
// figure that says how many requests a second a core takes. A server on
// the sample content and a fresh SQLite database, on loopback; every
// request carries the Accept-Encoding the desktop's libcurl and browsers
// send. A board of ROWS results (default 100,000) in one category.
//
//   request_cost_bench [BILLORA-SERVER] [ROWS]

#include <httplib.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/server_process.h"

namespace test = billora::test;

namespace {

namespace fs = std::filesystem;

// Sent with every request; the client's set_decompress(false) leaves the compressed bodies
// undecoded, so the client does no decompression.
constexpr const char* kAcceptEncoding = "deflate, gzip, br, zstd";

// User + system CPU of a process, in seconds.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)),
                   std::istreambuf_iterator<char>());
  // Fields after the command name, which may hold spaces: from the last ')'.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long long utime = 0;
  long long stime = 0;
  // The text starts at field 3 (the state), so n counts the real field numbers; utime and stime
  // are fields 14 and 15, in clock ticks.
  for (int n = 3; fields >> field; ++n) {
    if (n == 14) utime = std::stoll(field);
    if (n == 15) {
      stime = std::stoll(field);
      break;
    }
  }
  // Ticks are divided by _SC_CLK_TCK to get seconds: 250 ticks at 100 per second are 2.5 s.
  return static_cast<double>(utime + stime) /
         static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Writes into the database that the server's first start created, while no server is running on
// it.
void FillBoard(const fs::path& database, int rows) {
  sqlite3* db = nullptr;
  sqlite3_open(database.c_str(), &db);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* result = nullptr;
  sqlite3_prepare_v2(
      db,
      "INSERT INTO results(board, upload_id, rank, submission_id, name, "
      "category, language, keystrokes, errors, net_keystrokes, speed, minutes, "
      "marks, uploaded_at, figures_check) VALUES('practice', ?1, 2, ?2, ?3, "
      "'Középiskola', 'magyar', ?4 + 100 * ?5, ?5, ?4, 150, 10, '', "
      "'2026-03-15 09:05:07', 'checked')",
      -1, &result, nullptr);
  for (int n = 0; n < rows; ++n) {
    const std::string id = "GY-" + std::to_string(n);
    const std::string name = "Versenyző " + std::to_string(n);
    sqlite3_bind_text(result, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    // submission_id n + 1 is bound without any matching submission row being inserted here.
    sqlite3_bind_int64(result, 2, n + 1);
    sqlite3_bind_text(result, 3, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(result, 4, (n * 7919) % 5000);
    sqlite3_bind_int64(result, 5, n % 13);
    sqlite3_step(result);
    sqlite3_reset(result);
  }
  sqlite3_finalize(result);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// One request kind: its label, how many timed requests to send, and the call that sends request
// number n (-1 for the warm-up).
struct Kind {
  std::string name;
  int count;
  std::function<bool(httplib::Client&, int)> request;
};

// A 404 counts as an answer just as a 200 does, so only a transport failure or another status
// stops a measurement.
bool Got(const httplib::Result& result) {
  return result && (result->status == 200 || result->status == 404);
}

bool Get(httplib::Client& client, const std::string& path) {
  return Got(client.Get(path, {{"Accept-Encoding", kAcceptEncoding}}));
}

// Each n gives a distinct upload id, GY-10000000 + n, and the message carries 6,000 'x' characters
// to make the body about 6 KB.
std::string PracticeUpload(int n) {
  const std::string line =
      "Mérő Márta (GY-" + std::to_string(10000000 + n) + ")-magyar-KOZ";
  // params_to_query_str URL-encodes the fields into a form body.
  return httplib::detail::params_to_query_str(
      {{"email", "gyakorlas@billora.hu"},
       {"name", line},
       {"message", "\r\nNettó leütés:1234 (1534/3), 153 leütés percenként\r\n" +
                       std::string(6000, 'x') + "\r\n10p\r\n" + line}});
}

// The server's CPU per request of each kind, in microseconds.
void Measure(test::ServerProcess& server, const std::vector<Kind>& kinds,
             const char* setting) {
  // Each kind gets its own keep-alive client, so its requests share one connection.
  for (const Kind& kind : kinds) {
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    client.set_decompress(false);
    // The warm-up passes -1, so the upload's warm-up uses id GY-10000000 and the timed uploads
    // start at GY-10000001.
    kind.request(client, -1);  // warm: the first build of a cached answer
    // The CPU reading is taken from the server process before and after the loop, so anything else
    // the server does in that interval is counted too.
    const double before = ProcessCpuSeconds(server.pid());
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kind.count; ++n) {
      // The first failure prints a line and returns, so the remaining kinds are not measured for
      // this setting.
      if (!kind.request(client, n)) {
        std::printf("%-28s %-14s failed\n", kind.name.c_str(), setting);
        return;
      }
    }
    const double cpu = ProcessCpuSeconds(server.pid()) - before;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count();
    // Per request in microseconds: 0.6 s of CPU over 3,000 requests prints 200.0 us.
    std::printf("%-28s %-14s %9.1f us CPU %9.1f us wall  (%d requests)\n",
                kind.name.c_str(), setting, cpu * 1e6 / kind.count,
                wall * 1e6 / kind.count, kind.count);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path binary = argc > 1 ? argv[1] : BILLORA_SERVER_BIN;
  // ROWS is read with atoi, so text that is not a number gives 0 rows.
  const int rows = argc > 2 ? std::atoi(argv[2]) : 100000;
  std::string pattern =
      (fs::temp_directory_path() / "billora-cost-bench-XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());

  const std::vector<Kind> kinds = {
      {"category list", 3000,
       [](httplib::Client& c, int) { return Get(c, "/bq/lista.txt27"); }},
      {"practice text download", 3000,
       [](httplib::Client& c, int) { return Get(c, "/bq/szoveg01.binf"); }},
      {"sign-in (list + marker)", 2000,
       [](httplib::Client& c, int) {
         return Get(c, "/bq/lista.dat27") && Get(c, "/bq/jelzo/VA1234.txt");
       }},
      {"board page (first)", 500,
       [](httplib::Client& c, int) {
         return Get(c, "/eredmenyek/gyakorlas?kategoria=K%C3%B6z%C3%A9piskola");
       }},
      {"board page (page 1000)", 200,
       [](httplib::Client& c, int) {
         return Get(c,
                    "/eredmenyek/"
                    "gyakorlas?kategoria=K%C3%B6z%C3%A9piskola&oldal=1000");
       }},
      {"practice upload (6 KB)", 300,
       [](httplib::Client& c, int n) {
         return Got(c.Post(
             "/feltoltes/gyakorlas", {{"Accept-Encoding", kAcceptEncoding}},
             PracticeUpload(n + 1), "application/x-www-form-urlencoded"));
       }},
  };

  // Two complete runs, each with its own folder and fresh database: board refresh 1000 (labelled
  // "board cache 1s") and 0 (labelled "every view").
  for (const char* refresh : {"1000", "0"}) {
    const fs::path run = folder / (std::string("refresh-") + refresh);
    test::ServerSetup setup =
        test::FreshServerSetup(binary, BILLORA_SAMPLE_CONTENT, run);
    setup.options = {"--board-refresh",
                     refresh,
                     "--uploads-per-minute",
                     "1000000",
                     "--upload-bytes-per-address",
                     "0",
                     "--allow-sample-contestants"};
    {
      // The tables first, then the rows beside them.
      test::ServerProcess once(setup);
      // The first start exists to create the tables; the server is stopped again so that FillBoard
      // can write the rows into the database.
      if (!once.Start()) {
        std::fprintf(stderr, "the server did not start: %s\n",
                     once.ErrorOutput().c_str());
        return 1;
      }
      once.Stop();
    }
    FillBoard(setup.database, rows);
    // The second start serves the filled board, and this is the server that gets measured.
    test::ServerProcess server(setup);
    if (!server.Start()) return 1;
    Measure(server, kinds,
            refresh == std::string("0") ? "every view" : "board cache 1s");
  }
  fs::remove_all(folder);
  return 0;
}
