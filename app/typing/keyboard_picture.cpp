#include "app/typing/keyboard_picture.h"

#include "engine/typing/keyboard_map.h"

namespace billora {
namespace {

constexpr int kPitch = 40;
constexpr int kKeySize = 36;
constexpr int kRightHandShift = 6;
constexpr int kRowTops[] = {12, 52, 92, 132, 172};

struct RowStart {
  int first;
  int left;
};
constexpr RowStart kRows[] = {{0, 12}, {13, 73}, {25, 85}, {37, 61}};

}  // namespace

QRect KeyboardKeyRect(int index) {
  if (index < 48) {
    int row = 3;
    while (index < kRows[row].first) --row;
    int left = (index - kRows[row].first) * kPitch + kRows[row].left;
    if (IsRightHand(KeyboardKeyAt(index).finger)) left += kRightHandShift;
    return {left, kRowTops[row], kKeySize, kKeySize};
  }
  switch (index) {
    case kSpaceButton:
      return {172, kRowTops[4], 280, kKeySize};
    case kEnterButton:
      return {573, kRowTops[1], 54, 77};
    case kBackSpaceButton:
      return {538, kRowTops[0], 89, kKeySize};
    case kTabButton:
      return {12, kRowTops[1], 58, kKeySize};
    case kCapsLockButton:
      return {12, kRowTops[2], 58, kKeySize};
    case kLeftShiftButton:
      return {12, kRowTops[3], 47, kKeySize};
    case kRightShiftButton:
      return {507, kRowTops[3], 120, kKeySize};
    case kLeftControlButton:
      return {12, kRowTops[4], 58, kKeySize};
    case kRightControlButton:
      return {569, kRowTops[4], 58, kKeySize};
    case kAltButton:
      return {116, kRowTops[4], 52, kKeySize};
    case kAltGrButton:
      return {456, kRowTops[4], 52, kKeySize};
    default:
      return {0, 0, 0, 0};
  }
}

}  // namespace billora
