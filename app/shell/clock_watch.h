#pragma once
// WMTimeChange without a notice: Linux tells no program that the system
// clock was set, so the watch compares the wall clock with a clock that
// only counts elapsed time, once a second. A jump between them is a change
// of the clock: ClockChanged is set and the work gets its "R" mark.

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "engine/shell/clock_jump.h"

namespace billora {

struct ProgramState;

// The two clocks the watch reads, in milliseconds.
class WatchedClocks {
 public:
  virtual ~WatchedClocks() = default;
  virtual std::int64_t WallMs() const = 0;
  // Elapsed time, including time spent suspended: a machine that slept is
  // no changed clock.
  virtual std::int64_t ElapsedMs() const = 0;
};

class SystemClocks : public WatchedClocks {
 public:
  std::int64_t WallMs() const override;
  std::int64_t ElapsedMs() const override;
};

class ClockWatch : public QObject {
  Q_OBJECT

 public:
  static constexpr int kIntervalMs = 1000;

  ClockWatch(ProgramState& state, QObject* parent);

  // Other clocks (tests); the watch starts afresh from their readings.
  void SetClocks(std::unique_ptr<WatchedClocks> clocks);

  // One look at the clocks (the timer's tick).
  void Check();
  // The clock was changed.
  void WMTimeChange();

  void Stop() { timer_.stop(); }
  const QTimer& timer() const { return timer_; }

 private:
  ProgramState& state_;
  std::unique_ptr<WatchedClocks> clocks_;
  ClockJumpDetector detector_;
  QTimer timer_;
};

}  // namespace billora
