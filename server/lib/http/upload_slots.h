#pragma once
// A cap on the uploads handled at once. Uploads wait for one database
// writer anyway; beyond the cap a flood is answered at once with 429
// instead of piling up connections and memory.

#include <atomic>

namespace billora {

class UploadSlots {
 public:
  explicit UploadSlots(int capacity) : capacity_(capacity) {}

  bool TryTake() {
    int in_use = in_use_.load();
    while (in_use < capacity_) {
      if (in_use_.compare_exchange_weak(in_use, in_use + 1)) return true;
    }
    return false;
  }
  void Give() { in_use_.fetch_sub(1); }

 private:
  const int capacity_;
  std::atomic<int> in_use_{0};
};

// Holds one slot for a scope, if one was free.
class UploadSlot {
 public:
  explicit UploadSlot(UploadSlots& slots)
      : slots_(slots), taken_(slots.TryTake()) {}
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
