#pragma once
// How many bytes of uploads one sender may have stored in a period: a
// token bucket of bytes per sender, refilled evenly over the period. The
// sender is the client address for every upload but a proven competition
// upload, which counts against its contestant instead (a school's
// contestants share one address). Senders whose bucket is full again are
// forgotten, so memory follows the senders active in the last period.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace billora {

class UploadByteBudget {
 public:
  using Clock = std::chrono::steady_clock;

  // `bytes` per `period` for each sender; `bytes` 0: no budget.
  UploadByteBudget(std::int64_t bytes, Clock::duration period);

  // Takes `size` bytes from the sender's budget (an upload larger than the
  // whole budget only from a full one). Zero when granted, otherwise the
  // seconds after which they would be.
  int Take(const std::string& sender, std::int64_t size,
           Clock::time_point now = Clock::now());
  // Gives back bytes taken for an upload that was not stored.
  void Return(const std::string& sender, std::int64_t size,
              Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double bytes = 0;
    Clock::time_point updated;
  };
  Bucket& Refilled(const std::string& sender, Clock::time_point now);
  void ForgetFullBuckets(Clock::time_point now);

  const double capacity_;
  const double per_second_;
  const Clock::duration period_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point swept_{};
};

}  // namespace billora
