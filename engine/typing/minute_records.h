#pragma once
// MinuteRecords: what a timed writing looked like at the end of each full
// minute, minutes 1..100. Index 0 is a placeholder that always counts as
// filled, so "the record before the first unfilled one" always exists.

#include <array>
#include <string>
#include <vector>

#include "engine/measures/scoring.h"

namespace billora {

inline constexpr int kMinuteRecordCount = 100;
// Characters kept of a record's time text.
inline constexpr std::size_t kTimeTextLimit = 60;

struct MinuteRecordSlot {
  bool filled = false;
  std::string time_text;  // CP1250, at most kTimeTextLimit characters
  int text_length = 0;    // editor text length, the kept text not counted
  int corrections = 0;    // CorrectionCount at that moment
};

class MinuteRecords {
 public:
  MinuteRecords() { Clear(); }

  // Every record empty, the placeholder set again.
  void Clear();

  // minute 0..kMinuteRecordCount.
  const MinuteRecordSlot& at(int minute) const { return slots_.at(minute); }
  bool filled(int minute) const { return slots_.at(minute).filled; }
  void Fill(int minute, std::string time_text, int text_length,
            int corrections);
  // The first unfilled record from minute 1 on; 0 when all are filled.
  int FirstUnfilled() const;

  // The records from minute 1 up to the first unfilled one, as the
  // evaluation reads them.
  std::vector<MinuteRecord> Recorded() const;

 private:
  std::array<MinuteRecordSlot, kMinuteRecordCount + 1> slots_;
};

}  // namespace billora
