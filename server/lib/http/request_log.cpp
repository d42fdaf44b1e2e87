#include "server/lib/http/request_log.h"

#include <errno.h>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/lib/http/request_log_line.h"

namespace billora {
namespace {

// Threads append to one of several shards, so that the event loop's threads
// and the connection threads rarely wait for each other's lock; the lock is
// held only to copy a line. Only the flusher thread (or Flush) writes.
constexpr std::size_t kShards = 16;
// A shard this full wakes the flusher before its next round.
constexpr std::size_t kBatchBytes = 32 * 1024;
constexpr auto kFlushInterval = std::chrono::milliseconds(200);
// What may wait for a standard error that does not keep up; beyond it lines
// are dropped and counted rather than holding up a request.
constexpr std::size_t kBacklogBytes = 8 * 1024 * 1024;
constexpr std::size_t kShardBacklogBytes = kBacklogBytes / kShards;
// How long a write waits for a non-blocking standard error to take bytes.
constexpr int kWriteWaitMs = 1000;

unsigned ThreadSlot() {
  static std::atomic<unsigned> next_slot{0};
  thread_local const unsigned slot = next_slot.fetch_add(1);
  return slot;
}

struct alignas(64) Shard {
  std::mutex mutex;
  std::string lines;
};

std::uint64_t CountLines(const char* bytes, std::size_t size) {
  return static_cast<std::uint64_t>(std::count(bytes, bytes + size, '\n'));
}

}  // namespace

struct RequestLog::Batches {
  explicit Batches(int out_fd) : fd(out_fd), outgoing(kShards) {}

  void Add(const char* line, std::size_t size) {
    Shard& shard = shards[ThreadSlot() % kShards];
    bool wake_flusher = false;
    {
      std::lock_guard lock(shard.mutex);
      const std::size_t before = shard.lines.size();
      if (before + size > kShardBacklogBytes) {
        dropped.fetch_add(1, std::memory_order_relaxed);
        return;
      }
      shard.lines.append(line, size);
      wake_flusher = before < kBatchBytes && before + size >= kBatchBytes;
    }
    if (wake_flusher) {
      wake.store(true, std::memory_order_release);
      flusher_wake.notify_one();
    }
  }

  // Everything collected so far, in one write.
  void WriteCollected() {
    std::lock_guard writing(write_mutex);
    std::vector<iovec> pieces;
    pieces.reserve(kShards + 2);
    if (line_broken) pieces.push_back({const_cast<char*>("\n"), 1});
    const std::size_t requests_begin = pieces.size();
    for (std::size_t i = 0; i < kShards; ++i) {
      outgoing[i].clear();
      {
        std::lock_guard lock(shards[i].mutex);
        outgoing[i].swap(shards[i].lines);
      }
      if (!outgoing[i].empty()) {
        pieces.push_back({outgoing[i].data(), outgoing[i].size()});
      }
    }
    const std::size_t requests_end = pieces.size();
    const std::uint64_t dropped_before = dropped.exchange(0);
    if (dropped_before > 0) {
      char time[32];
      notice.assign(time,
                    FormatLogTime(std::chrono::system_clock::now(), time));
      notice += " billora-server: " + std::to_string(dropped_before) +
                " request log lines dropped, standard error did not keep up\n";
      pieces.push_back({notice.data(), notice.size()});
    }
    if (pieces.empty()) return;
    const bool notice_written = WriteAll(pieces, requests_begin, requests_end);
    if (dropped_before > 0 && !notice_written) {
      dropped.fetch_add(dropped_before, std::memory_order_relaxed);
    }
  }

  // Writes the pieces; when standard error fails, the request lines not
  // written are counted as dropped. True when every piece went out.
  bool WriteAll(std::vector<iovec>& pieces, std::size_t requests_begin,
                std::size_t requests_end) {
    std::size_t first = 0;
    int waited_ms = 0;
    while (first < pieces.size()) {
      const int count =
          static_cast<int>(std::min<std::size_t>(pieces.size() - first, 1024));
      const ssize_t written = ::writev(fd, &pieces[first], count);
      if (written < 0) {
        if (errno == EINTR) continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) &&
            waited_ms < kWriteWaitMs) {
          pollfd ready{fd, POLLOUT, 0};
          ::poll(&ready, 1, 100);
          waited_ms += 100;
          continue;
        }
        break;
      }
      if (written == 0) break;
      std::size_t left = static_cast<std::size_t>(written);
      while (first < pieces.size() && left >= pieces[first].iov_len) {
        left -= pieces[first].iov_len;
        ++first;
      }
      if (left > 0) {
        pieces[first].iov_base =
            static_cast<char*>(pieces[first].iov_base) + left;
        pieces[first].iov_len -= left;
        line_broken = true;
      } else {
        line_broken = false;
      }
    }
    if (first == pieces.size()) return true;
    std::uint64_t lost = 0;
    for (std::size_t i = std::max(first, requests_begin); i < requests_end;
         ++i) {
      lost += CountLines(static_cast<const char*>(pieces[i].iov_base),
                         pieces[i].iov_len);
    }
    dropped.fetch_add(lost, std::memory_order_relaxed);
    return false;
  }

  void RunFlusher() {
    std::unique_lock lock(flusher_mutex);
    while (!stopping) {
      flusher_wake.wait_for(lock, kFlushInterval, [this] {
        return stopping || wake.load(std::memory_order_acquire);
      });
      wake.store(false, std::memory_order_relaxed);
      lock.unlock();
      WriteCollected();
      lock.lock();
    }
  }

  const int fd;
  std::array<Shard, kShards> shards;
  std::atomic<std::uint64_t> dropped{0};
  std::atomic<bool> wake{false};

  std::mutex write_mutex;  // one writer at a time: the flusher or Flush
  std::vector<std::string> outgoing;
  std::string notice;
  bool line_broken = false;  // a write stopped inside a line

  std::mutex flusher_mutex;
  std::condition_variable flusher_wake;
  bool stopping = false;
  std::thread flusher;
};

RequestLog::RequestLog(int fd) : batches_(std::make_unique<Batches>(fd)) {
  batches_->flusher = std::thread([this] { batches_->RunFlusher(); });
}

RequestLog::~RequestLog() {
  {
    std::lock_guard lock(batches_->flusher_mutex);
    batches_->stopping = true;
  }
  batches_->flusher_wake.notify_one();
  batches_->flusher.join();
  batches_->WriteCollected();
}

void RequestLog::Record(const RequestLogEntry& entry) {
  Record(entry, std::chrono::system_clock::now());
}

void RequestLog::Record(const RequestLogEntry& entry,
                        std::chrono::system_clock::time_point when) {
  char line[kRequestLogLineCapacity];
  const std::size_t size = FormatRequestLogLine(entry, when, line);
  batches_->Add(line, size);
}

void RequestLog::Flush() { batches_->WriteCollected(); }

}  // namespace billora
