#pragma once
// The Hungarian keyboard of the keyboard practice window: its 60 buttons in
// their fixed order, the finger that strikes each key, the captions the
// digit row shows under Shift, and which key (and modifier) types a given
// character on the Hungarian layout. Texts are CP1250.

#include <optional>
#include <string_view>

namespace billora {

inline constexpr int kKeyboardButtonCount = 60;

// Buttons 0-47 are the character keys, row by row (0-12 the digit row,
// 13-24 Q..Ú, 25-36 A..Ű, 37-47 Í..-); the rest are named here.
inline constexpr int kDigitZeroButton = 0;
inline constexpr int kSpaceButton = 48;
inline constexpr int kEnterButton = 49;
inline constexpr int kBackSpaceButton = 50;
inline constexpr int kTabButton = 51;
inline constexpr int kCapsLockButton = 52;
inline constexpr int kLeftShiftButton = 53;
inline constexpr int kRightShiftButton = 54;
inline constexpr int kLeftControlButton = 55;
inline constexpr int kRightControlButton = 56;
inline constexpr int kAltButton = 57;
inline constexpr int kAltGrButton = 58;
// Never shown: the key that takes the focus away.
inline constexpr int kFocusButton = 59;
// The "É" key shows a picture instead of a caption.
inline constexpr int kEacuteButton = 34;
// Characters the layout does not have light this key.
inline constexpr int kOtherCharacterButton = kDigitZeroButton;

enum class Finger {
  kNone,  // the space bar and the control keys
  kLeftLittle,
  kLeftRing,
  kLeftMiddle,
  kLeftIndex,
  kRightIndex,
  kRightMiddle,
  kRightRing,
  kRightLittle,
  // The space bar and AltGr; the practice window gives them no colour.
  kThumb,
};
inline constexpr int kFingerCount = static_cast<int>(Finger::kThumb) + 1;

bool IsRightHand(Finger finger);

// The finger that strikes key `index` (0..59): the colour table's for the
// character keys; for the others the one the ten-finger method uses
// (little fingers on Shift, Tab, Enter and the like, a thumb on the space
// bar and on Alt and AltGr).
Finger StrikingFinger(int index);

struct KeyboardKey {
  std::string_view caption;
  // What the key shows while Shift is held; empty: the caption stays.
  std::string_view shifted_caption;
  Finger finger = Finger::kNone;
  bool home_row = false;  // carries the marker of the home-row keys
};

// `index` in 0..59.
const KeyboardKey& KeyboardKeyAt(int index);

enum class KeyModifier { kNone, kShift, kAltGr };

struct KeyStroke {
  int button = kOtherCharacterButton;
  KeyModifier modifier = KeyModifier::kNone;
};

// The key that types `c` on the Hungarian layout (102 keys, QWERTZ), with
// the modifier it needs: letters and their capitals, digits, the Shift and
// AltGr layers, space, and Tab, CR and Backspace on their keys. A printable
// character the layout does not have gives the "0" key; other control
// characters give none.
std::optional<KeyStroke> KeyStrokeFor(unsigned char c);

// The same, but none for a character the layout does not have.
std::optional<KeyStroke> LayoutKeyStrokeFor(unsigned char c);

// The key held with `stroke.button` for its modifier: the Shift of the
// other hand, or AltGr; none without a modifier.
std::optional<int> ModifierButtonFor(const KeyStroke& stroke);

}  // namespace billora
