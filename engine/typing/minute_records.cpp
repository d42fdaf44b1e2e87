/*
 * Keeps the records in one array indexed by minute, with slot 0 preset as filled. Fill writes a
 * slot, and FirstUnfilled and Recorded both read the filled run that starts at minute 1.
 */
#include "engine/typing/minute_records.h"

#include <utility>

namespace billora {

void MinuteRecords::Clear() {
  slots_.fill(MinuteRecordSlot{});
  // This is set after the fill, so the placeholder survives every Clear.
  slots_[0].filled = true;
}

void MinuteRecords::Fill(int minute, std::string time_text, int text_length,
                         int corrections) {
  // at() throws std::out_of_range for a minute outside 0..100 instead of writing past the array.
  MinuteRecordSlot& slot = slots_.at(minute);
  if (time_text.size() > kTimeTextLimit) time_text.resize(kTimeTextLimit);
  slot.filled = true;
  slot.time_text = std::move(time_text);
  slot.text_length = text_length;
  slot.corrections = corrections;
}

int MinuteRecords::FirstUnfilled() const {
  for (int minute = 1; minute <= kMinuteRecordCount; ++minute) {
    if (!slots_[minute].filled) return minute;
  }
  return 0;
}

std::vector<MinuteRecord> MinuteRecords::Recorded() const {
  std::vector<MinuteRecord> records;
  // This stops at the first gap: with minutes 1, 2 and 4 filled, only two records come back.
  for (int minute = 1; minute <= kMinuteRecordCount && slots_[minute].filled;
       ++minute) {
    const MinuteRecordSlot& slot = slots_[minute];
    records.push_back({slot.text_length, slot.corrections, slot.time_text});
  }
  return records;
}

}  // namespace billora
