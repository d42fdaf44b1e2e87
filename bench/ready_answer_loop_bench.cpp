// What a download costs the download loop, without the network: one loop
// thread serves a socket pair from the sample content's ready answers, and
// the benchmark's thread sends ARG pipelined requests for the competition
// package at a time and reads the answers back. The figure is the wall time
// per download of both ends together; the loop's own share is what a
// change of the loop moves. The request log writes to /dev/null, as
// journald would take it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/lib/content/content_source.h"
#include "server/lib/http/ready_answer_loop.h"
#include "server/lib/http/ready_answers.h"
#include "server/lib/http/request_log.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPackagePath = "/bq/szoveg61.binf";

struct Fixture {
  Fixture() {
    char folder[] = "/tmp/billora-loop-bench-XXXXXX";
    root = ::mkdtemp(folder);
    fs::copy(BILLORA_SAMPLE_CONTENT, root / "content",
             fs::copy_options::recursive);
    content = std::make_unique<billora::ContentSource>(root / "content",
                                                       "http://127.0.0.1:1");
    if (!content->Load().ok()) std::abort();
    log_fd = ::open("/dev/null", O_WRONLY);
    log = std::make_unique<billora::RequestLog>(log_fd);
    billora::ReadyAnswerLoopOptions options;
    options.keep_alive.requests = 1u << 30;
    options.log = log.get();
    answers =
        std::make_unique<billora::ReadyAnswers>(*content, options.keep_alive);
    answer_size = answers->Current()->at(kPackagePath).keep_alive.size();
    loop = std::make_unique<billora::ReadyAnswerLoop>(
        *answers, [](int sock, std::string) { ::close(sock); }, options);
  }
  ~Fixture() {
    loop->Stop();
    log.reset();
    ::close(log_fd);
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  fs::path root;
  std::unique_ptr<billora::ContentSource> content;
  int log_fd = -1;
  std::unique_ptr<billora::RequestLog> log;
  std::unique_ptr<billora::ReadyAnswers> answers;
  std::size_t answer_size = 0;
  std::unique_ptr<billora::ReadyAnswerLoop> loop;
};

void BM_PipelinedDownloads(benchmark::State& state) {
  static Fixture fixture;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) std::abort();
  fixture.loop->Adopt(ends[1], "203.0.113.9");
  const auto pipelined = static_cast<std::size_t>(state.range(0));
  std::string requests;
  for (std::size_t i = 0; i < pipelined; ++i) {
    requests += std::string("GET ") + kPackagePath +
                " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  }
  const std::size_t expected = pipelined * fixture.answer_size;
  std::string buffer(expected, '\0');
  for (auto _ : state) {
    if (::send(ends[0], requests.data(), requests.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(requests.size())) {
      state.SkipWithError("send failed");
      break;
    }
    std::size_t got = 0;
    while (got < expected) {
      const ssize_t n = ::recv(ends[0], buffer.data() + got, expected - got, 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got != expected) {
      state.SkipWithError("answers cut short");
      break;
    }
  }
  ::close(ends[0]);
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(pipelined));
}
BENCHMARK(BM_PipelinedDownloads)->Arg(1)->Arg(8)->Arg(32)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
