#pragma once
// A change of the system clock while the program runs. The work's finish
// time is taken from the wall clock, so a student who turns the clock back
// gains time; such a work is marked. Where the system sends no notice of a
// clock change, it shows as the wall clock moving differently from a clock
// that only counts elapsed time.

#include <cstdint>
#include <string>

namespace billora {

// Differences up to this between the two clocks are timer jitter, not a
// change of the clock.
inline constexpr std::int64_t kClockJumpToleranceMs = 1000;

// The irregularity mark of a changed clock.
inline constexpr char kClockChangedMark = 'R';

class ClockJumpDetector {
 public:
  explicit ClockJumpDetector(std::int64_t tolerance_ms = kClockJumpToleranceMs)
      : tolerance_ms_(tolerance_ms) {}

  // One reading of both clocks in milliseconds; true when the wall clock
  // moved by more than the tolerance beyond the elapsed time since the
  // previous reading (either way). The first reading only sets the base.
  bool Sample(std::int64_t wall_ms, std::int64_t elapsed_ms);

 private:
  std::int64_t tolerance_ms_;
  bool has_base_ = false;
  std::int64_t offset_ms_ = 0;  // wall − elapsed at the last reading
};

// ClockChanged is set and "R" added to the marks unless they hold one.
void NoteClockChange(bool& clock_changed, std::string& irregularity_marks);

}  // namespace billora
