/*
 * Keeps a byte token bucket per sender, all under one mutex. Take and Return both first bring the
 * sender's bucket up to date through Refilled, crediting elapsed time at capacity per period and
 * capping at capacity. Take also sweeps away, at most once a minute or once a period if shorter,
 * buckets that would be full by now. A budget of zero bytes makes both calls do nothing.
 */
#include "server/lib/http/upload_byte_budget.h"

#include <algorithm>
#include <cmath>

namespace billora {

// A period under one second counts as one second, so the rate never divides by zero: 8388608 bytes
// per hour refills about 2330 bytes a second.
UploadByteBudget::UploadByteBudget(std::int64_t bytes, Clock::duration period)
    : capacity_(static_cast<double>(std::max<std::int64_t>(bytes, 0))),
      per_second_(capacity_ /
                  std::max(std::chrono::duration<double>(period).count(), 1.0)),
      period_(period) {}

UploadByteBudget::Bucket& UploadByteBudget::Refilled(const std::string& sender,
                                                     Clock::time_point now) {
  // A sender never seen, or swept as full, starts with the whole budget.
  const auto [found, inserted] = buckets_.try_emplace(sender);
  Bucket& bucket = found->second;
  if (inserted) {
    bucket.bytes = capacity_;
  } else if (now > bucket.updated) {
    bucket.bytes = std::min(
        capacity_,
        bucket.bytes +
            std::chrono::duration<double>(now - bucket.updated).count() *
                per_second_);
  }
  // Time never moves back: a `now` before the last update credits nothing and leaves `updated` as
  // it was.
  bucket.updated = std::max(bucket.updated, now);
  return bucket;
}

int UploadByteBudget::Take(const std::string& sender, std::int64_t size,
                           Clock::time_point now) {
  if (capacity_ <= 0) return 0;
  std::lock_guard lock(mutex_);
  ForgetFullBuckets(now);
  Bucket& bucket = Refilled(sender, now);
  const double wanted = static_cast<double>(size);
  // An upload larger than the whole budget is taken from a full bucket,
  // which then owes the rest.
  const double needed = std::min(wanted, capacity_);
  if (bucket.bytes >= needed) {
    bucket.bytes -= wanted;
    return 0;
  }
  const double missing = needed - bucket.bytes;
  // On refusal nothing is taken; the wait is the missing bytes over the refill rate, rounded up,
  // and at least one second.
  return std::max(1, static_cast<int>(std::ceil(missing / per_second_)));
}

void UploadByteBudget::Return(const std::string& sender, std::int64_t size,
                              Clock::time_point now) {
  if (capacity_ <= 0) return;
  std::lock_guard lock(mutex_);
  Bucket& bucket = Refilled(sender, now);
  // Giving back can at most refill the bucket, and a sender swept meanwhile gets a fresh full
  // bucket.
  bucket.bytes = std::min(capacity_, bucket.bytes + static_cast<double>(size));
}

void UploadByteBudget::ForgetFullBuckets(Clock::time_point now) {
  if (now - swept_ <
      std::min<Clock::duration>(period_, std::chrono::minutes(1))) {
    return;
  }
  swept_ = now;
  std::erase_if(buckets_, [&](const auto& entry) {
    const Bucket& bucket = entry.second;
    // Projects the refill without updating the bucket; a bucket full by now equals the fresh one
    // Refilled would create.
    return bucket.bytes +
               std::chrono::duration<double>(now - bucket.updated).count() *
                   per_second_ >=
           capacity_;
  });
}

}  // namespace billora
