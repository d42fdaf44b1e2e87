// The request log: the line's exact text, what a hostile request can put in
// it, and the batches written from many threads to a standard error that
// keeps up, stalls or fails.

#include "server/lib/http/request_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "server/lib/http/request_log_line.h"

namespace billora {
namespace {

using namespace std::chrono_literals;

// 2026-12-13T14:03:07.412Z
const std::chrono::system_clock::time_point kWhen =
    std::chrono::sys_days{std::chrono::year{2026} / 12 / 13} + 14h + 3min + 7s +
    412ms;

// Formats one entry into a stack buffer of kRequestLogLineCapacity bytes and keeps only the length
// FormatRequestLogLine returns, so the string holds exactly the line with its final LF; `when`
// defaults to kWhen so most expectations share one timestamp.
std::string Line(std::string_view client, std::string_view method,
                 std::string_view path, int status, std::size_t bytes,
                 std::chrono::steady_clock::duration duration,
                 std::chrono::system_clock::time_point when = kWhen) {
  char out[kRequestLogLineCapacity];
  const RequestLogEntry entry{client, method, path, status, bytes, duration};
  return std::string(out, FormatRequestLogLine(entry, when, out));
}

// Worked numbers: 3100us logs as 3.1ms and 12345678us as 12345.7ms; kWhen + 587ms gives 412 + 587
// = 999 milliseconds, the largest fraction that stays inside the same second.
TEST(RequestLogLine, HasTheTimeClientRequestStatusBytesAndDuration) {
  EXPECT_EQ(
      Line("203.0.113.9", "POST", "/feltoltes/gyakorlas", 200, 812, 3100us),
      "2026-12-13T14:03:07.412Z 203.0.113.9 POST /feltoltes/gyakorlas "
      "200 812 3.1ms\n");
  // A midnight timestamp with zero bytes and zero duration checks the zero-padded fields and the
  // 0.0ms floor.
  EXPECT_EQ(Line("::1", "GET", "/bq/g.bin", 404, 0, 0us,
                 std::chrono::sys_days{std::chrono::year{2027} / 1 / 1}),
            "2027-01-01T00:00:00.000Z ::1 GET /bq/g.bin 404 0 0.0ms\n");
  EXPECT_EQ(
      Line("10.0.0.1", "GET", "/", 200, 1234567890, 12345678us, kWhen + 587ms),
      "2026-12-13T14:03:07.999Z 10.0.0.1 GET / 200 1234567890 "
      "12345.7ms\n");
}

TEST(RequestLogLine, DurationIsRoundedToATenthOfAMillisecond) {
  // Rounding is half up to 0.1ms: 49us gives 0.0 but 50us gives 0.1, and 3150us gives 3.2;
  // 999960us carries into 1000.0ms; a negative duration clamps to 0.0ms; 1500ns is 0.0015ms, so it
  // gives 0.0.
  const std::vector<std::pair<std::chrono::nanoseconds, std::string>> cases = {
      {0ns, "0.0ms"},    {49us, "0.0ms"},   {50us, "0.1ms"},
      {3149us, "3.1ms"}, {3150us, "3.2ms"}, {999'960us, "1000.0ms"},
      {-5ms, "0.0ms"},   {1500ns, "0.0ms"}};
  for (const auto& [duration, text] : cases) {
    char out[kRequestLogLineCapacity];
    const RequestLogEntry entry{"c", "GET", "/", 200, 0, duration};
    const std::string line(out, FormatRequestLogLine(entry, kWhen, out));
    EXPECT_TRUE(line.ends_with(" " + text + "\n")) << line;
  }
}

struct Escape {
  std::string sent;
  std::string logged;
};

TEST(RequestLogLine, RequestTextIsEscapedSoThatNoLineCanBeForged) {
  // Spaces, control bytes, quotes, backslashes and bytes above 0x7e become \xNN with lowercase
  // hex, so a sent CR LF cannot begin a forged line and a space cannot shift the fields; printable
  // text such as "[31m" stays as it is, and an empty path logs as "-".
  const std::vector<Escape> paths = {
      {"/a\nb", "/a\\x0ab"},
      {"/x\r\n2026-12-13T00:00:00.000Z 1.2.3.4 GET /admin 200 0 0.1ms",
       "/x\\x0d\\x0a2026-12-13T00:00:00.000Z\\x201.2.3.4\\x20GET\\x20/"
       "admin\\x20200\\x200\\x200.1ms"},
      {"/a b", "/a\\x20b"},
      {"/\"q\"\\", "/\\x22q\\x22\\x5c"},
      {"/\t\x7f\x1b[31m", "/\\x09\\x7f\\x1b[31m"},
      {"/eredm\xc3\xa9nyek", "/eredm\\xc3\\xa9nyek"},
      {"/\xe2\x80\xae", "/\\xe2\\x80\\xae"},  // a bidi override
      {std::string("/nul\0x", 6), "/nul\\x00x"},
      {"", "-"},
  };
  for (const Escape& path : paths) {
    EXPECT_EQ(Line("1.2.3.4", "GET", path.sent, 400, 0, 0us),
              "2026-12-13T14:03:07.412Z 1.2.3.4 GET " + path.logged +
                  " 400 0 0.0ms\n")
        << path.logged;
  }
  // Client and method get the same escaping: the empty client becomes "-", and the method's space
  // and LF are escaped.
  EXPECT_EQ(Line("", "G T\n", "/", 400, 0, 0us),
            "2026-12-13T14:03:07.412Z - G\\x20T\\x0a / 400 0 0.0ms\n");
}

TEST(RequestLogLine, LongFieldsAreCutAndMarked) {
  // The path field holds at most 512 characters: 512 bytes pass whole, while 513 or more keep 509
  // and add "...", making 512.
  const std::string prefix = "2026-12-13T14:03:07.412Z 1.2.3.4 GET ";
  const std::string suffix = " 414 0 0.0ms\n";
  // For 200 LFs each escape takes four characters, 127 of them make 508, and one more plus "..."
  // would pass 512, so the cut falls before it; 128 LFs make exactly 512 and get no marker.
  const std::vector<Escape> paths = {
      {std::string(512, 'a'), std::string(512, 'a')},
      {std::string(513, 'a'), std::string(509, 'a') + "..."},
      {std::string(8000, 'a'), std::string(509, 'a') + "..."},
      // An escape is never cut in the middle.
      {std::string(200, '\n'),
       [] {
         std::string s;
         for (int i = 0; i < 127; ++i) s += "\\x0a";
         return s + "...";
       }()},
      {std::string(128, '\n'),
       [] {
         std::string s;
         for (int i = 0; i < 128; ++i) s += "\\x0a";
         return s;
       }()},
  };
  for (const Escape& path : paths) {
    EXPECT_EQ(Line("1.2.3.4", "GET", path.sent, 414, 0, 0us),
              prefix + path.logged + suffix)
        << path.sent.size();
  }
  // The method is capped at 32 characters: 29 kept plus "...".
  const std::string method =
      Line("1.2.3.4", std::string(100, 'M'), "/", 400, 0, 0us);
  EXPECT_NE(method.find(" " + std::string(29, 'M') + "... / "),
            std::string::npos)
      << method;
  // The longest line there can be still fits.
  const std::string longest =
      Line(std::string(1000, '\x01'), std::string(1000, '\x01'),
           std::string(9000, '\x01'), -2147483647, ~std::size_t{0},
           std::chrono::steady_clock::duration::max());
  // Every 0x01 byte escapes to four characters, so each text field reaches its cap, and the
  // extreme status, byte count and duration give the widest numbers; together they must still fit
  // the capacity.
  EXPECT_LE(longest.size(), kRequestLogLineCapacity);
  // Only the final LF may be raw, or an escape has leaked one.
  EXPECT_EQ(std::count(longest.begin(), longest.end(), '\n'), 1);
}

// A pipe standing in for standard error.
class Pipe {
 public:
  Pipe() {
    // With SIGPIPE ignored, a write to a pipe whose read end is closed fails with EPIPE instead of
    // ending the test process, which the closed standard error test relies on.
    std::signal(SIGPIPE, SIG_IGN);
    // On failure both ends are -1, so the close calls below skip them.
    if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Pipe() {
    CloseWriteEnd();
    CloseReadEnd();
  }
  int read_end() const { return fds_[0]; }
  int write_end() const { return fds_[1]; }
  // Each close sets its end to -1, so closing early and again in the destructor closes once.
  void CloseWriteEnd() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }
  void CloseReadEnd() {
    if (fds_[0] >= 0) ::close(fds_[0]);
    fds_[0] = -1;
  }
  // Until the write end is closed.
  std::string ReadAll() const {
    std::string all;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fds_[0], buffer, sizeof buffer)) > 0) {
      all.append(buffer, static_cast<std::size_t>(got));
    }
    return all;
  }
  // What is there now, or arrives within `wait`.
  std::string ReadAvailable(std::chrono::milliseconds wait) const {
    std::string all;
    pollfd ready{fds_[0], POLLIN, 0};
    // Only the first poll waits `wait`; after a read it drops to zero, so the call returns as soon
    // as the pipe is drained.
    while (::poll(&ready, 1, static_cast<int>(wait.count())) == 1) {
      char buffer[65536];
      const ssize_t got = ::read(fds_[0], buffer, sizeof buffer);
      if (got <= 0) break;
      all.append(buffer, static_cast<std::size_t>(got));
      wait = 0ms;
    }
    return all;
  }

 private:
  int fds_[2];
};

// Splits on LF and drops it; text after the last LF is not returned but fails the expectation,
// since every log line must end whole.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "a line without its end";
  return lines;
}

// A whole log line: time, client, upper-case method, path, three-digit status, bytes and duration
// with one decimal; escaped fields contain no spaces, so [^ ]+ holds.
const std::regex kRequestLine(
    R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z [^ ]+ [A-Z]+ [^ ]+ \d{3} \d+ \d+\.\dms)");
// The notice the log writes in place of lines it dropped; group 1 is the number dropped.
const std::regex kDroppedNotice(
    R"(\d{4}-\d\d-\d\dT\S+Z billora-server: (\d+) request log lines dropped, standard error did not keep up)");

RequestLogEntry Entry(const std::string& path) {
  // 1500us appears as 1.5ms in the line.
  return {"203.0.113.9", "GET", path, 200, 812, 1500us};
}

TEST(RequestLog, AForgedLineEndStaysInsideItsLine) {
  Pipe pipe;
  RequestLog log(pipe.write_end());
  // The LF inside the path must come out escaped, leaving one line that still matches
  // kRequestLine.
  log.Record({"203.0.113.9", "GET", "/x\n1970-01-01T00:00:00.000Z forged", 404,
              0, 0us});
  log.Flush();
  const std::vector<std::string> lines = Lines(pipe.ReadAvailable(2000ms));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(
      " 203.0.113.9 GET /x\\x0a1970-01-01T00:00:00.000Z\\x20forged 404 0 "
      "0.0ms"))
      << lines[0];
  EXPECT_TRUE(std::regex_match(lines[0], kRequestLine)) << lines[0];
}

TEST(RequestLog, LinesArriveWithoutAFlush) {
  Pipe pipe;
  RequestLog log(pipe.write_end());
  // No Flush here: the lines must reach the pipe by the log's own flushing.
  log.Record(Entry("/bq/g.bin"));
  // The flusher writes the batch within its interval; five seconds is only
  // the limit of this test's patience.
  const std::vector<std::string> lines = Lines(pipe.ReadAvailable(5000ms));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(" GET /bq/g.bin 200 812 1.5ms"), std::string::npos);
}

TEST(RequestLog, EveryLineOfManyThreadsArrivesWholeAndInItsThreadsOrder) {
  // About 400 KB a thread: many batches, yet within each thread's share of
  // the backlog even when the flusher does not get a turn.
  constexpr int kThreads = 8;
  constexpr int kPerThread = 6000;
  Pipe pipe;
  std::string output;
  // The reader runs from the start so that the pipe never fills and no line is dropped, which the
  // exact count below needs.
  std::thread reader([&] { output = pipe.ReadAll(); });
  {
    RequestLog log(pipe.write_end());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&log, t] {
        for (int i = 0; i < kPerThread; ++i) {
          log.Record(Entry("/t" + std::to_string(t) + "/" + std::to_string(i)));
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
  }  // the log's end writes the rest
  // The log is gone by now, so closing the write end gives the reader its end of file.
  pipe.CloseWriteEnd();
  reader.join();

  const std::vector<std::string> lines = Lines(output);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kPerThread));
  // Lines of different threads may interleave; only each thread's numbers must rise by one from
  // zero.
  std::map<int, int> next;  // per thread, the number its next line must have
  const std::regex path(R"( GET /t(\d+)/(\d+) )");
  for (const std::string& line : lines) {
    ASSERT_TRUE(std::regex_match(line, kRequestLine)) << line;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(line, match, path)) << line;
    const int thread = std::stoi(match[1]);
    ASSERT_EQ(std::stoi(match[2]), next[thread]++) << line;
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kPerThread);
}

TEST(RequestLog, AStalledStandardErrorDropsAndCountsInsteadOfBlocking) {
  // With nobody reading, the pipe fills and some records must be dropped; the test only passes if
  // every Record returns.
  constexpr int kRecords = 100000;  // about 5 MB, far beyond one thread's share
  Pipe pipe;
  std::string output;
  std::optional<RequestLog> log(std::in_place, pipe.write_end());
  // Nobody reads: the flusher's write blocks, and every Record must still
  // return (this test would hang otherwise).
  for (int i = 0; i < kRecords; ++i) {
    log->Record(Entry("/stalled/" + std::to_string(i)));
  }
  std::thread reader([&] { output = pipe.ReadAll(); });
  // Destroying the log before closing the write end lets it write its remaining lines and its
  // dropped notice first.
  log->Flush();  // once the reader has taken the stalled batch
  log->Record(Entry("/after"));
  log.reset();
  pipe.CloseWriteEnd();
  reader.join();

  std::uint64_t arrived = 0;
  std::uint64_t dropped = 0;
  bool after = false;
  for (const std::string& line : Lines(output)) {
    std::smatch match;
    if (std::regex_match(line, match, kDroppedNotice)) {
      dropped += std::stoull(match[1]);
    } else {
      ASSERT_TRUE(std::regex_match(line, kRequestLine)) << line;
      if (line.find(" /after ") != std::string::npos) {
        after = true;
      } else {
        ++arrived;
      }
    }
  }
  EXPECT_TRUE(after);
  EXPECT_GT(dropped, 0u);
  EXPECT_GT(arrived, 0u);
  // Every record is accounted for exactly once: written as a line or counted in a notice.
  EXPECT_EQ(arrived + dropped, static_cast<std::uint64_t>(kRecords));
}

TEST(RequestLog, LinesAFullStandardErrorRefusedAreCountedAndReportedLater) {
  Pipe pipe;
  ASSERT_EQ(::fcntl(pipe.write_end(), F_SETFL, O_NONBLOCK), 0);
  ASSERT_EQ(::fcntl(pipe.read_end(), F_SETFL, O_NONBLOCK), 0);
  const std::string filler = std::string(4095, 'f') + "\n";
  // Writes until the nonblocking pipe refuses, so the log meets a full standard error from its
  // first write.
  while (::write(pipe.write_end(), filler.data(), filler.size()) > 0) {
  }
  RequestLog log(pipe.write_end());
  for (int i = 0; i < 10; ++i) log.Record(Entry("/refused"));
  log.Flush();  // gives up after its wait
  // The flusher may write its notice as soon as the pipe has room.
  std::string output;
  // Drains with zero waits until nothing is left, taking the filler and anything the log managed
  // to write.
  for (std::string more; !(more = pipe.ReadAvailable(0ms)).empty();) {
    output += more;
  }
  log.Record(Entry("/later"));
  log.Flush();
  output += pipe.ReadAvailable(2000ms);
  std::vector<std::string> lines;
  for (const std::string& line : Lines(output)) {
    // Filler lines are 4095 'f' characters, removed so that only the log's own lines are counted.
    if (line != filler.substr(0, 4095)) lines.push_back(line);
  }
  // Expected: one notice counting the ten refused lines, and the /later line.
  ASSERT_EQ(lines.size(), 2u);
  int later = 0;
  std::uint64_t dropped = 0;
  for (const std::string& line : lines) {
    std::smatch match;
    if (std::regex_match(line, match, kDroppedNotice)) {
      dropped += std::stoull(match[1]);
    } else if (line.find(" GET /later 200 ") != std::string::npos) {
      ++later;
    }
  }
  EXPECT_EQ(later, 1);
  EXPECT_EQ(dropped, 10u);
}

TEST(RequestLog, AClosedStandardErrorCostsTheLinesAndNothingElse) {
  Pipe pipe;
  // Writes now fail with EPIPE; the test passes if Record, Flush and the destructor neither crash
  // nor hang.
  pipe.CloseReadEnd();
  RequestLog log(pipe.write_end());
  for (int i = 0; i < 1000; ++i) log.Record(Entry("/gone"));
  log.Flush();
  log.Record(Entry("/gone"));
}

}  // namespace
}  // namespace billora
