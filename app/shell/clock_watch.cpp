/*
 * SystemClocks reads the wall clock through Qt and CLOCK_BOOTTIME through clock_gettime;
 * ClockWatch feeds both readings to ClockJumpDetector at construction and on each one-second tick,
 * and a reported jump goes to NoteClockChange.
 */
#include "app/shell/clock_watch.h"

#include <time.h>

#include <QDateTime>

#include "app/shell/program_state.h"

namespace billora {

std::int64_t SystemClocks::WallMs() const {
  return QDateTime::currentMSecsSinceEpoch();
}

std::int64_t SystemClocks::ElapsedMs() const {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  // Seconds and nanoseconds become milliseconds: 12 s and 345678901 ns give 12345.
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

ClockWatch::ClockWatch(ProgramState& state, QObject* parent)
    : QObject(parent),
      state_(state),
      clocks_(std::make_unique<SystemClocks>()) {
  timer_.setInterval(kIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &ClockWatch::Check);
  Check();
  timer_.start();
}

void ClockWatch::SetClocks(std::unique_ptr<WatchedClocks> clocks) {
  clocks_ = std::move(clocks);
  // A fresh detector, so the new clocks are never compared with the old clocks' readings.
  detector_ = ClockJumpDetector();
  Check();
}

void ClockWatch::Check() {
  if (detector_.Sample(clocks_->WallMs(), clocks_->ElapsedMs())) {
    WMTimeChange();
  }
}

void ClockWatch::WMTimeChange() {
  NoteClockChange(state_.clock_changed, state_.irregularity_marks);
}

}  // namespace billora
