#pragma once
// Waiting without freezing the program. The desktop program hands the
// engine its Pause: a wait of so many milliseconds during which its event
// loop keeps running (timers, menus, redraws). Pause(0) must run pending
// events once and return. The engine never sleeps or blocks on its own.

#include <chrono>
#include <cstdint>
#include <functional>

namespace billora {

class HttpSession;

using PauseFunction = std::function<void(int ms)>;

// The Pause of the program's event loop: from the tick count at entry,
// process pending events and look again until `ms` milliseconds have gone
// by. `process_events` runs at least once, also for 0 ms.
void PauseWithEvents(int ms, const std::function<std::int64_t()>& tick_ms,
                     const std::function<void()>& process_events);

// A Pause for programs without an event loop (tools, tests): a plain sleep.
PauseFunction SleepingPause();

// The waits of the online channel. While requests of the session are in
// flight a wait is cut into short slices and the session is polled between
// them, so that downloads and page loads go on during the wait.
class Waiter {
 public:
  Waiter(PauseFunction pause, HttpSession* session);

  void Pause(int ms) const;
  // Lets the event loop run once.
  void Yield() const;

  const PauseFunction& pause_function() const { return pause_; }
  HttpSession* session() const { return session_; }

 private:
  PauseFunction pause_;
  HttpSession* session_;
};

}  // namespace billora
