#pragma once
// What one client address may do with the upload pages: read at most so
// many bodies at once (a slow body holds its reader until its deadline),
// and send at most so many uploads a minute (a token bucket per address,
// refilled evenly over the minute). Addresses whose bucket is full again
// are forgotten, so memory follows the addresses active in the last minute.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace billora {

class UploadLimits {
 public:
  using Clock = std::chrono::steady_clock;

  UploadLimits(int readers_per_address, int uploads_per_minute);

  // Takes one of the address's readers; false when all are taken.
  bool TryEnterReader(const std::string& address);
  void LeaveReader(const std::string& address);

  // Takes one upload from the address's allowance. Zero when granted,
  // otherwise the seconds after which one is granted again.
  int TakeUpload(const std::string& address,
                 Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point updated;
  };
  void ForgetFullBuckets(Clock::time_point now);

  const int readers_per_address_;
  const double uploads_per_minute_;
  std::mutex mutex_;
  std::unordered_map<std::string, int> readers_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point swept_{};
};

// Holds one of an address's readers for a scope, if one was free.
class UploadReader {
 public:
  UploadReader(UploadLimits& limits, std::string address)
      : limits_(limits),
        address_(std::move(address)),
        taken_(limits_.TryEnterReader(address_)) {}
  ~UploadReader() {
    if (taken_) limits_.LeaveReader(address_);
  }
  UploadReader(const UploadReader&) = delete;
  UploadReader& operator=(const UploadReader&) = delete;
  explicit operator bool() const { return taken_; }

 private:
  UploadLimits& limits_;
  const std::string address_;
  const bool taken_;
};

}  // namespace billora
