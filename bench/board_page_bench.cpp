// A results board of 100,000 rows in one category (and 1,000 in each of
// four others): one page request through the board's own route on
// loopback, at the first and the last page, and the whole board's CSV.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "server/lib/http/routes.h"
#include "server/lib/store/store.h"

namespace {

namespace fs = std::filesystem;

// 100,000 rows in Középiskola, the category the page benchmarks ask for; at the 50 rows a page
// that StorePage asks for, they make 2,000 pages, so oldal=2000 and offset kRows - 50 both reach
// the last one.
constexpr int kRows = 100000;

// The rows go in with one transaction, as a long competition day would
// have left them: the board reads them the same way.
void Fill(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // One BEGIN/COMMIT around all 104,000 pairs of inserts, so SQLite writes them as a single
  // transaction rather than one per row.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* submission = nullptr;
  // Only the name varies between submissions; the new row's id is read right after each step to
  // link the result to it.
  sqlite3_prepare_v2(
      db,
      "INSERT INTO submissions(page, kind, email, name, message, "
      "remote_address, received_at) VALUES('practice', 'full', "
      "'', ?1, '', '', '2026-03-15 09:05:07')",
      -1, &submission, nullptr);
  sqlite3_stmt* result = nullptr;
  // ?5 is the net keystroke count and ?6 the errors, so the gross count is net plus 100 per error:
  // net 2919 with 1 error gives 3019.
  sqlite3_prepare_v2(
      db,
      "INSERT INTO results(board, upload_id, rank, submission_id, name, "
      "category, language, keystrokes, errors, net_keystrokes, speed, minutes, "
      "marks, uploaded_at) VALUES('practice', ?1, 2, ?2, ?3, ?4, 'magyar', "
      "?5 + 100 * ?6, ?6, ?5, 150, 10, '', '2026-03-15 09:05:07')",
      -1, &result, nullptr);
  const char* categories[] = {"Középiskola", "Felnőtt", "Általános iskola",
                              "Hivatásos gépíró", "Egyetem"};
  // n runs from 0 to 103,999: the first 100,000 take categories[0], and the next 4,000 take 1 + n
  // % 4, which cycles through indexes 1 to 4, 1,000 rows each.
  for (int n = 0; n < kRows + 4000; ++n) {
    const std::string name = "Versenyző " + std::to_string(n);
    sqlite3_bind_text(submission, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(submission);
    sqlite3_reset(submission);
    const std::string id = "GY-" + std::to_string(n);
    sqlite3_bind_text(result, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    // sqlite3_last_insert_rowid returns the submission stepped just above, so this bind has to
    // come after that step and before the next one.
    sqlite3_bind_int64(result, 2, sqlite3_last_insert_rowid(db));
    sqlite3_bind_text(result, 3, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(result, 4, categories[n < kRows ? 0 : 1 + n % 4], -1,
                      SQLITE_STATIC);
    // (n * 7919) % 5000 spreads net keystrokes over 0..4999 out of insertion order (n=1 gives
    // 2919, n=2 gives 838); the largest product, 103,999 × 7919, still fits in an int.
    sqlite3_bind_int64(result, 5, (n * 7919) % 5000);
    sqlite3_bind_int64(result, 6, n % 13);
    sqlite3_step(result);
    sqlite3_reset(result);
  }
  sqlite3_finalize(submission);
  sqlite3_finalize(result);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Holds the benchmark's shared state: a temporary folder with the database, the store opened on
// it, and the results routes served on loopback from a background thread.
struct Board {
  Board() {
    std::string pattern =
        (fs::temp_directory_path() / "billora-board-bench-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, which is why it is given the string's own mutable
    // buffer.
    folder = mkdtemp(pattern.data());
    const std::string path = (folder / "board.db").string();
    // This first open only creates the schema; Fill then writes the rows through its own SQLite
    // connection.
    billora::Store::Open(path);  // the tables and indexes
    Fill(path);
    // The second open sees the filled rows, and this store is the one the routes and StorePage
    // use.
    store = std::move(*billora::Store::Open(path));
    billora::RouteContext context;
    context.store = store.get();
    billora::AddResultsRoutes(server, context);
    server.set_tcp_nodelay(true);
    port = server.bind_to_any_port("127.0.0.1");
    // The constructor then spins until the server reports it is running, so the first request
    // cannot arrive before the listener is ready.
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  // The server is stopped and its thread joined before the store is released, so no handler can
  // still be using the store when it goes.
  ~Board() {
    server.stop();
    thread.join();
    store.reset();
    fs::remove_all(folder);
  }
  fs::path folder;
  std::unique_ptr<billora::Store> store;
  httplib::Server server;
  std::thread thread;
  int port = 0;
};

// A function-local static: built by whichever benchmark runs first, shared by all of them, and
// torn down at program exit.
Board& TheBoard() {
  static Board board;
  return board;
}

void Request(benchmark::State& state, const std::string& path) {
  Board& board = TheBoard();
  // One keep-alive client per run, so connection setup falls mostly outside the timed iterations.
  httplib::Client client("127.0.0.1", board.port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const httplib::Result result = client.Get(path.c_str());
    if (!result || result->status != 200) {
      state.SkipWithError("no answer");
      return;
    }
    // Only the size of the last body is kept and reported as the "bytes" counter.
    bytes = result->body.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_FirstPage(benchmark::State& state) {
  Request(state, "/eredmenyek/gyakorlas?kategoria=K%C3%B6z%C3%A9piskola");
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond);

void BM_LastPage(benchmark::State& state) {
  Request(state,
          "/eredmenyek/gyakorlas?kategoria=K%C3%B6z%C3%A9piskola&oldal=2000");
}
BENCHMARK(BM_LastPage)->Unit(benchmark::kMillisecond);

void BM_SmallCategoryPage(benchmark::State& state) {
  // Egyetem holds 1,000 rows, so this pages through a small category of the same board.
  Request(state, "/eredmenyek/gyakorlas?kategoria=Egyetem&oldal=5");
}
BENCHMARK(BM_SmallCategoryPage)->Unit(benchmark::kMillisecond);

void BM_WholeBoardCsv(benchmark::State& state) {
  Request(state, "/eredmenyek/gyakorlas.csv");
}
BENCHMARK(BM_WholeBoardCsv)->Unit(benchmark::kMillisecond);

// The store's part of a page: the categories, the count and the rows.
void StorePage(benchmark::State& state, std::int64_t offset) {
  // Calls the store directly, with no HTTP and no rendering; set beside BM_FirstPage, it shows how
  // much of a page is the store's.
  billora::Store& store = *TheBoard().store;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.BoardCategories("practice"));
    benchmark::DoNotOptimize(
        store.Board({"practice", "Középiskola", offset, 50}));
  }
}

void BM_StoreFirstPage(benchmark::State& state) { StorePage(state, 0); }
BENCHMARK(BM_StoreFirstPage)->Unit(benchmark::kMillisecond);

// Offset 99,950 asks for the last 50 of the category's 100,000 rows.
void BM_StoreLastPage(benchmark::State& state) { StorePage(state, kRows - 50); }
BENCHMARK(BM_StoreLastPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
