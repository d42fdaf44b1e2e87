#pragma once
// What the keyboard practice window shows lit at a moment: the key just
// struck, the modifier keys held, and whether the digit row shows its Shift
// captions; and the home-row demonstration it plays when it opens. The
// window feeds its key events in and draws the result; the timing of the
// highlights is the window's.

#include <array>
#include <optional>
#include <string_view>

#include "engine/typing/keyboard_map.h"

namespace billora {

// The demonstration starts this long after the window shows.
inline constexpr int kDemonstrationDelayMs = 1200;
// A struck key stays lit this long.
inline constexpr int kKeyHighlightMs = 100;

struct DemonstrationStep {
  int button;
  int pause_ms;  // before the next step
};
// A, S, D, F, J, K, L, É in turn; after the last pause the highlight goes.
inline constexpr std::array<DemonstrationStep, 8> kDemonstrationSteps = {{
    {25, 100},
    {26, 100},
    {27, 150},
    {28, 150},
    {31, 100},
    {32, 100},
    {33, 150},
    {34, 150},
}};

inline constexpr char kCapitalsWarning[] =
    "A nagybet\xFB"
    "k nem gyakorolhat\xF3k";

enum class ModifierKey { kShift, kControl, kAlt, kAltGr };

struct KeyPress {
  int button = 0;
  // A capital A-Z: the window shows kCapitalsWarning before the key lights.
  bool capitals_warning = false;
};

class KeyboardHighlights {
 public:
  // A modifier key went down; `control_held` and `alt_held` tell whether
  // the other of the two is held as well (Control with Alt is AltGr).
  void ModifierDown(ModifierKey key, bool control_held, bool alt_held);
  // A key went up: the Shift, Alt and left Control lights go; when it was
  // Shift the digit row shows its own captions again. The AltGr light stays
  // until the next key is struck.
  void KeyUp(bool was_shift);

  // A typed character (CP1250, Tab, CR and Backspace included) strikes its
  // key: none for other control characters. The key it needs AltGr for
  // lights "Alt Gr" with it. A capital A-Z asks for the warning and ends
  // the Shift captions, as the warning swallows the Shift release.
  std::optional<KeyPress> Strike(unsigned char c);
  // A character the program's code page cannot hold.
  KeyPress StrikeOther();
  // The demonstration's press of one key.
  void Press(int button);
  // The struck key's light goes.
  void ReleasePressed();

  bool shifted_captions() const { return shifted_captions_; }
  std::optional<int> pressed() const { return pressed_; }
  // Struck, or a modifier held.
  bool IsLit(int button) const;
  // The caption the key shows now (CP1250).
  std::string_view CaptionOf(int button) const;

 private:
  KeyPress StrikeKey(KeyStroke stroke);

  bool shifted_captions_ = false;
  std::optional<int> pressed_;
  std::array<bool, kKeyboardButtonCount> held_{};
};

}  // namespace billora
