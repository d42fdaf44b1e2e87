/*
 * Keeps the state the practice window draws from: the single pressed key, a light per held
 * modifier, and whether Shift captions show. ModifierDown sets held lights, and KeyUp clears every
 * held light except AltGr's. Each strike then sets the AltGr light to whether that stroke needed
 * AltGr, so the AltGr light lasts until the next strike.
 */
#include "engine/typing/keyboard_highlights.h"

namespace billora {

void KeyboardHighlights::ModifierDown(ModifierKey key, bool control_held,
                                      bool alt_held) {
  switch (key) {
    case ModifierKey::kShift:
      shifted_captions_ = true;
      // Either Shift lights the right Shift button; nothing here lights the left one.
      held_[kRightShiftButton] = true;
      break;
    case ModifierKey::kAlt:
      // Alt while Control is held, or Control while Alt is held, lights AltGr instead of its own
      // key.
      held_[control_held ? kAltGrButton : kAltButton] = true;
      break;
    case ModifierKey::kControl:
      held_[alt_held ? kAltGrButton : kLeftControlButton] = true;
      break;
    case ModifierKey::kAltGr:
      held_[kAltGrButton] = true;
      break;
  }
}

void KeyboardHighlights::KeyUp(bool was_shift) {
  if (was_shift) shifted_captions_ = false;
  held_[kRightShiftButton] = false;
  held_[kAltButton] = false;
  held_[kLeftControlButton] = false;
}

std::optional<KeyPress> KeyboardHighlights::Strike(unsigned char c) {
  const std::optional<KeyStroke> stroke = KeyStrokeFor(c);
  if (!stroke) return std::nullopt;
  KeyPress press = StrikeKey(*stroke);
  // Only the ASCII capitals A-Z warn; accented capitals strike like any other character.
  if (c >= 'A' && c <= 'Z') {
    press.capitals_warning = true;
    shifted_captions_ = false;
    held_[kRightShiftButton] = false;
  }
  return press;
}

KeyPress KeyboardHighlights::StrikeOther() { return StrikeKey(KeyStroke{}); }

KeyPress KeyboardHighlights::StrikeKey(KeyStroke stroke) {
  // This is an assignment rather than a set, so a stroke without AltGr also clears an AltGr light
  // left by ModifierDown.
  held_[kAltGrButton] = stroke.modifier == KeyModifier::kAltGr;
  pressed_ = stroke.button;
  return KeyPress{stroke.button};
}

void KeyboardHighlights::Press(int button) { pressed_ = button; }

void KeyboardHighlights::ReleasePressed() { pressed_.reset(); }

bool KeyboardHighlights::IsLit(int button) const {
  // An empty pressed_ compares unequal to every button, and held_.at throws for a button outside
  // 0..59.
  return pressed_ == button || held_.at(button);
}

std::string_view KeyboardHighlights::CaptionOf(int button) const {
  const KeyboardKey& key = KeyboardKeyAt(button);
  if (shifted_captions_ && !key.shifted_caption.empty()) {
    return key.shifted_caption;
  }
  return key.caption;
}

}  // namespace billora
