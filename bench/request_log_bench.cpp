// The cost of one request log line to the thread that answers the request
// (and of finding the client's address behind a proxy):
// formatting it and adding it to a batch. The flusher thread writes the
// batches to /dev/null, or to the file BILLORA_BENCH_LOG names (to check
// that no line was dropped: grep the file for "dropped").

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "server/lib/http/client_address.h"
#include "server/lib/http/request_log.h"

namespace {

billora::RequestLog& Log() {
  static const int fd = [] {
    const char* file = std::getenv("BILLORA_BENCH_LOG");
    return file != nullptr
               ? ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644)
               : ::open("/dev/null", O_WRONLY);
  }();
  static billora::RequestLog log(fd);
  return log;
}

void BM_RecordRequest(benchmark::State& state) {
  billora::RequestLog& log = Log();
  const std::string path =
      "/bq/szoveg" + std::to_string(61 + state.thread_index()) + ".binf";
  const billora::RequestLogEntry entry{
      "203.0.113.9", "GET", path, 200, 29812, std::chrono::microseconds(412)};
  for (auto _ : state) log.Record(entry);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordRequest)->Threads(1)->Threads(4)->UseRealTime();

// A hostile path: every byte escaped, the line cut at its limit.
void BM_RecordHostilePath(benchmark::State& state) {
  billora::RequestLog& log = Log();
  const std::string path(4096, '\n');
  const billora::RequestLogEntry entry{
      "203.0.113.9", "GET", path, 400, 0, std::chrono::microseconds(40)};
  for (auto _ : state) log.Record(entry);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordHostilePath);

// Behind nginx every request asks who its client is.
void BM_ClientAddressBehindProxy(benchmark::State& state) {
  const billora::TrustedProxies proxies({"127.0.0.1"});
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        billora::ClientAddress("127.0.0.1", "203.0.113.9", proxies));
  }
}
BENCHMARK(BM_ClientAddressBehindProxy);

}  // namespace

BENCHMARK_MAIN();
