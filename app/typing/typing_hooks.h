#pragma once
// What the typing rules set in motion in other parts of the window – the
// etalon window, the key sound, the stopwatch, the etalon choice – and the
// clocks they read. Those parts fill in the hooks they provide; an empty hook
// does nothing, so the typing rules work on their own.

#include <QDateTime>
#include <chrono>
#include <functional>
#include <utility>

namespace billora {

struct TypingHooks {
  // Every key press outside a read-only view; the sound settings decide
  // whether it is heard.
  std::function<void()> play_key_sound;
  // Esc while the etalon window is in use, and the evaluation view with
  // nothing selected: the etalon window is hidden when it shows.
  std::function<void()> hide_etalon_window;
  // Enter or a printable character (CP1250, after capitalisation) went in.
  std::function<void(unsigned char)> follow_etalon;
  // The live spelling check found an unknown word.
  std::function<void()> flash_etalon_window;
  // A timed writing is armed but no etalon has been chosen yet.
  std::function<void()> choose_etalon;
  // The timed writing has started with this keystroke.
  std::function<void()> show_stopwatch_running;

  // Every hook by name, for the check that the window fills them all.
  template <typename Visit>
  void ForEachHook(Visit&& visit) {
    visit("play_key_sound", play_key_sound);
    visit("hide_etalon_window", hide_etalon_window);
    visit("follow_etalon", follow_etalon);
    visit("flash_etalon_window", flash_etalon_window);
    visit("choose_etalon", choose_etalon);
    visit("show_stopwatch_running", show_stopwatch_running);
  }
};

// Millisecond ticks of a monotonic clock, and the wall clock. Tests put
// their own in.
struct TypingClock {
  std::function<qint64()> tick_ms = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

template <typename Hook, typename... Args>
void RunHook(const Hook& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace billora
