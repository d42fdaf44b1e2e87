#include "engine/shell/clock_jump.h"

namespace billora {

bool ClockJumpDetector::Sample(std::int64_t wall_ms, std::int64_t elapsed_ms) {
  const std::int64_t offset = wall_ms - elapsed_ms;
  const bool jumped = has_base_ && (offset - offset_ms_ > tolerance_ms_ ||
                                    offset_ms_ - offset > tolerance_ms_);
  // Small drifts are taken into the base, so they never add up to a jump.
  offset_ms_ = offset;
  has_base_ = true;
  return jumped;
}

void NoteClockChange(bool& clock_changed, std::string& irregularity_marks) {
  clock_changed = true;
  if (irregularity_marks.find(kClockChangedMark) == std::string::npos) {
    irregularity_marks += kClockChangedMark;
  }
}

}  // namespace billora
