// billora-upload-burst: a burst of full result uploads against a running
// billora-server on loopback, as many clients at once as asked, and the
// figures of the burst. Every upload is a urlencoded form like the one the
// client submits, with its own practice ID, so each one makes its own row.

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
  int port = 0;
  int count = 2000;
  int concurrency = 32;
  int deadline_seconds = 120;
  std::string page = "/feltoltes/gyakorlas";
  // Upload IDs run from GY-(first + 1); a second burst against the same
  // database starts after the first one's.
  int first = 0;
  // Where the ID of every confirmed upload is written, one a line.
  std::string confirmed_out;
};

std::string UrlEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '*') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// A full upload's message: the de-scrambled work package of a short
// writing, about 4 KB.
std::string UploadBody(int number) {
  char id[32];
  std::snprintf(id, sizeof id, "GY-%08d", number);
  const std::string name_line =
      std::string("Terheles Teodora (") + id + ")-magyar-KOZ";
  std::string message =
      "\r\nNettó leütés: 1234 (1534/3), 153 leütés percenként - magyar "
      "gépíró verseny\r\n";
  for (int copy = 0; copy < 2; ++copy) {
    message += "Terheles Teodora, Kategória: Középiskola\r\n\r\n";
    for (int line = 0; line < 20; ++line) {
      message +=
          "A vasútállomás a kisváros szíve volt, bár ezt kevesen mondták ki "
          "hangosan.\r\n";
    }
    message += "\r\n\r\n";
  }
  message += "10p\r\n" + name_line + "\r\n";
  return "email=gyakorlas%40billora.invalid&name=" + UrlEncode(name_line) +
         "&message=" + UrlEncode(message);
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--port") {
      options.port = std::atoi(value.c_str());
    } else if (option == "--count") {
      options.count = std::atoi(value.c_str());
    } else if (option == "--concurrency") {
      options.concurrency = std::atoi(value.c_str());
    } else if (option == "--deadline") {
      options.deadline_seconds = std::atoi(value.c_str());
    } else if (option == "--page") {
      options.page = value;
    } else if (option == "--first") {
      options.first = std::atoi(value.c_str());
    } else if (option == "--confirmed-out") {
      options.confirmed_out = value;
    } else {
      return false;
    }
  }
  return options.port > 0 && options.count > 0 && options.count <= 100000 &&
         options.concurrency > 0 && options.concurrency <= 512 &&
         options.deadline_seconds > 0 && options.first >= 0 &&
         options.first <= 90000000;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (argc % 2 == 0 || !ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: billora-upload-burst --port P [--count N] "
                 "[--concurrency C] [--deadline SECONDS] [--page PATH]\n"
                 "         [--first N] [--confirmed-out FILE]\n");
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::seconds(options.deadline_seconds);
  std::atomic<int> next{0};
  std::atomic<int> confirmed{0};
  std::atomic<int> retried{0};
  std::atomic<int> failed{0};
  std::mutex latency_mutex;
  std::vector<double> latencies_ms;
  std::vector<int> confirmed_numbers;

  std::vector<std::thread> workers;
  for (int w = 0; w < options.concurrency; ++w) {
    workers.emplace_back([&] {
      httplib::Client client("127.0.0.1", options.port);
      client.set_read_timeout(30, 0);
      for (int n = next++; n < options.count && Clock::now() < deadline;
           n = next++) {
        const std::string body = UploadBody(options.first + n + 1);
        const auto sent = Clock::now();
        while (Clock::now() < deadline) {
          const httplib::Result result = client.Post(
              options.page.c_str(), body, "application/x-www-form-urlencoded");
          if (result && result->status == 429) {
            // As the client does: wait, then once more.
            ++retried;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            continue;
          }
          if (result && result->status == 200 &&
              result->body.find("BILLORA-FELTOLTES-RENDBEN") !=
                  std::string::npos) {
            ++confirmed;
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - sent)
                    .count();
            std::lock_guard lock(latency_mutex);
            latencies_ms.push_back(ms);
            confirmed_numbers.push_back(options.first + n + 1);
          } else {
            ++failed;
          }
          break;
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  const double seconds =
      std::chrono::duration<double>(Clock::now() - start).count();
  std::sort(latencies_ms.begin(), latencies_ms.end());
  auto percentile = [&](double p) {
    if (latencies_ms.empty()) return 0.0;
    const std::size_t at = std::min(
        latencies_ms.size() - 1,
        static_cast<std::size_t>(p * static_cast<double>(latencies_ms.size())));
    return latencies_ms[at];
  };
  std::printf(
      "uploads %d confirmed %d failed %d retried-after-429 %d seconds %.2f "
      "rate %.1f/s p50 %.1f ms p99 %.1f ms max %.1f ms\n",
      options.count, confirmed.load(), failed.load(), retried.load(), seconds,
      confirmed.load() / seconds, percentile(0.50), percentile(0.99),
      latencies_ms.empty() ? 0.0 : latencies_ms.back());
  if (!options.confirmed_out.empty()) {
    std::FILE* out = std::fopen(options.confirmed_out.c_str(), "w");
    if (out == nullptr) return 2;
    for (const int number : confirmed_numbers) {
      std::fprintf(out, "GY-%08d\n", number);
    }
    if (std::fclose(out) != 0) return 2;
  }
  return confirmed.load() == options.count ? 0 : 1;
}
