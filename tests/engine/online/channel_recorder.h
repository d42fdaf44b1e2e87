#pragma once
// Records what the online channel shows and how long it waits, for tests.

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/online/channel_ui.h"
#include "engine/online/wait.h"

namespace billora::testing {

struct Box {
  BoxKind kind;
  std::string text;
  friend bool operator==(const Box&, const Box&) = default;
};

class ChannelRecorder {
 public:
  // Pauses are recorded. Only the short slices of a wait that polls the
  // network really sleep, so requests in flight see time pass while the
  // channel's long fixed waits cost the tests nothing.
  ChannelRecorder() = default;

  ChannelUi Ui() {
    ChannelUi ui;
    ui.set_status = [this](std::string_view text) {
      statuses.emplace_back(text);
    };
    ui.set_busy = [this](bool busy) { busy_changes.push_back(busy); };
    ui.show_box = [this](BoxKind kind, std::string_view text) {
      boxes.push_back({kind, std::string(text)});
    };
    ui.show_editor = [this] { ++editor_shown; };
    return ui;
  }

  PauseFunction Pause() {
    return [this](int ms) {
      pauses.push_back(ms);
      if (ms > 0 && ms <= kSliceSleepMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      }
    };
  }

  // The pauses of at least `min_ms`: the waits the channel itself asks for,
  // without the short slices of a wait that polls the network.
  std::vector<int> LongPauses(int min_ms = 100) const {
    std::vector<int> result;
    for (int ms : pauses) {
      if (ms >= min_ms) result.push_back(ms);
    }
    return result;
  }

  bool Showed(std::string_view status) const {
    for (const std::string& s : statuses) {
      if (s == status) return true;
    }
    return false;
  }

  std::vector<std::string> statuses;
  std::vector<bool> busy_changes;
  std::vector<Box> boxes;
  std::vector<int> pauses;
  int editor_shown = 0;

 private:
  static constexpr int kSliceSleepMs = 10;
};

}  // namespace billora::testing
