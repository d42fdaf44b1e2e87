#pragma once
// A cap on the uploads handled at once. Uploads wait for one database
// writer anyway; beyond the cap a flood is answered with 429 instead of
// piling up connections and memory. A whole body may wait a moment for a
// slot: a class uploading at once is a burst of whole bodies, each taken
// by the store in a few milliseconds.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace billora {

class UploadSlots {
 public:
  explicit UploadSlots(int capacity) : capacity_(capacity) {}

  // Takes a slot, waiting up to `wait` for one; false when none was free.
  bool Take(std::chrono::milliseconds wait = {}) {
    std::unique_lock lock(mutex_);
    if (!freed_.wait_for(lock, wait, [this] { return in_use_ < capacity_; })) {
      return false;
    }
    ++in_use_;
    return true;
  }
  void Give() {
    {
      std::lock_guard lock(mutex_);
      --in_use_;
    }
    freed_.notify_one();
  }

 private:
  const int capacity_;
  std::mutex mutex_;
  std::condition_variable freed_;
  int in_use_ = 0;
};

// Holds one slot for a scope, if one was free (within `wait`).
class UploadSlot {
 public:
  explicit UploadSlot(UploadSlots& slots, std::chrono::milliseconds wait = {})
      : slots_(slots), taken_(slots.Take(wait)) {}
  ~UploadSlot() {
    if (taken_) slots_.Give();
  }
  UploadSlot(const UploadSlot&) = delete;
  UploadSlot& operator=(const UploadSlot&) = delete;
  explicit operator bool() const { return taken_; }

 private:
  UploadSlots& slots_;
  const bool taken_;
};

}  // namespace billora
