/*
 * Enforces two limits per client address under one mutex: a count of readers in progress, capped
 * at readers_per_address, and a token bucket of uploads refilled at uploads_per_minute per minute.
 * Both limits are at least one. Each successful TryEnterReader needs a matching LeaveReader for
 * the count to fall again.
 */
#include "server/lib/http/upload_limits.h"

#include <algorithm>
#include <cmath>

namespace billora {
namespace {

constexpr std::chrono::seconds kSweepInterval{60};

double Seconds(UploadLimits::Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

}  // namespace

UploadLimits::UploadLimits(int readers_per_address, int uploads_per_minute)
    : readers_per_address_(std::max(1, readers_per_address)),
      uploads_per_minute_(std::max(1, uploads_per_minute)) {}

bool UploadLimits::TryEnterReader(const std::string& address) {
  std::lock_guard lock(mutex_);
  int& readers = readers_[address];
  if (readers >= readers_per_address_) return false;
  ++readers;
  return true;
}

void UploadLimits::LeaveReader(const std::string& address) {
  std::lock_guard lock(mutex_);
  const auto found = readers_.find(address);
  // An address's entry is erased when its count reaches zero; LeaveReader for an address with no
  // entry does nothing.
  if (found != readers_.end() && --found->second <= 0) readers_.erase(found);
}

int UploadLimits::TakeUpload(const std::string& address,
                             Clock::time_point now) {
  const double per_second = uploads_per_minute_ / 60.0;
  std::lock_guard lock(mutex_);
  // Buckets that are full again are swept at most every minute, before this upload is taken.
  if (now - swept_ >= kSweepInterval) {
    ForgetFullBuckets(now);
    swept_ = now;
  }
  const auto [found, fresh] = buckets_.try_emplace(address);
  Bucket& bucket = found->second;
  if (fresh) {
    bucket.tokens = uploads_per_minute_;
  } else {
    // Elapsed seconds times the rate, capped at the full minute's worth: at 120 a minute an empty
    // bucket holds 0.5 tokens after 0.25 seconds.
    bucket.tokens =
        std::min(uploads_per_minute_,
                 bucket.tokens + Seconds(now - bucket.updated) * per_second);
  }
  bucket.updated = now;
  if (bucket.tokens >= 1.0) {
    bucket.tokens -= 1.0;
    return 0;
  }
  // The wait is the time to reach one token, rounded up: at 12 a minute (0.2 a second), 0.5 tokens
  // give ceil(2.5) = 3 seconds.
  return std::max(
      1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / per_second)));
}

void UploadLimits::ForgetFullBuckets(Clock::time_point now) {
  const double per_second = uploads_per_minute_ / 60.0;
  std::erase_if(buckets_, [&](const auto& entry) {
    const Bucket& bucket = entry.second;
    // A bucket that would be full by now is dropped, since a fresh one starts just as full.
    return bucket.tokens + Seconds(now - bucket.updated) * per_second >=
           uploads_per_minute_;
  });
}

}  // namespace billora
