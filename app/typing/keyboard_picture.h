#pragma once
// Where each key of the Hungarian keyboard picture stands: the practice
// window lights its keys there, and the error map colours the same keys.

#include <QRect>

namespace billora {

inline constexpr int kKeyboardPictureWidth = 639;
inline constexpr int kKeyboardPictureHeight = 220;

// Key `index` (0..59, keyboard_map.h) in the picture; empty for the hidden
// focus key.
QRect KeyboardKeyRect(int index);

}  // namespace billora
