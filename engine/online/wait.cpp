/*
 * Implements the waits the engine uses instead of blocking. PauseWithEvents is an event-loop pause
 * built from a tick source and an event pump, and SleepingPause is a plain sleep. Waiter pairs a
 * pause with an optional HttpSession. While the session has work, it polls the session around
 * short pause slices, then spends any remaining time in one pause call.
 */
#include "engine/online/wait.h"

#include <algorithm>
#include <thread>

#include "engine/online/http_session.h"

namespace billora {
namespace {

// The slice length while requests are in flight, so the session is polled at least every 10 ms.
constexpr int kSliceMs = 10;

}  // namespace

void PauseWithEvents(int ms, const std::function<std::int64_t()>& tick_ms,
                     const std::function<void()>& process_events) {
  // Time is measured from this tick, so a slow process_events call counts toward ms. Zero or
  // negative ms still runs one pass.
  const std::int64_t start = tick_ms();
  do {
    process_events();
  } while (tick_ms() - start < ms);
}

PauseFunction SleepingPause() {
  return [](int ms) {
    // Zero or negative waits return at once without sleeping.
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };
}

Waiter::Waiter(PauseFunction pause, HttpSession* session)
    : pause_(std::move(pause)), session_(session) {}

void Waiter::Pause(int ms) const {
  int left = ms;
  // Example: ms = 25 with the session busy throughout gives slices of 10, 10 and 5 and no final
  // call. If the session goes idle after the first slice, the remaining 15 ms go to one pause
  // call.
  while (session_ != nullptr && !session_->Idle() && left > 0) {
    session_->Poll();
    const int slice = std::min(left, kSliceMs);
    if (pause_) pause_(slice);
    left -= slice;
    // Polled again after the slice so that the Idle check sees what finished during the wait.
    session_->Poll();
  }
  // Nothing (more) in flight: the rest of the wait in one piece.
  if (left > 0 || ms == 0) {
    // Reached with 0 when ms is 0, so pending events still run once; a negative ms makes no call.
    if (pause_) pause_(left);
  }
}

void Waiter::Yield() const {
  // A null pause function makes Yield, like Pause, do nothing.
  if (pause_) pause_(0);
}

}  // namespace billora
