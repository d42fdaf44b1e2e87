/*
 * Holds the fixed keyboard. kKeys gives each of the 60 buttons its captions, finger and home-row
 * mark, and three 48-character layer strings give what buttons 0-47 type plainly, with Shift and
 * with AltGr. BuildStrokeTable inverts those layers at compile time into a 256-entry character
 * lookup, adding space, Tab, CR, LF and Backspace. KeyStrokeFor and LayoutKeyStrokeFor both read
 * that lookup and differ only on characters it lacks. StrikingFinger overrides the table's finger
 * for the control keys, and ModifierButtonFor uses it to choose the Shift of the other hand.
 */
#include "engine/typing/keyboard_map.h"

#include <array>

namespace billora {
namespace {

// Short aliases keep each row of the key table on one line.
constexpr Finger kLL = Finger::kLeftLittle;
constexpr Finger kLR = Finger::kLeftRing;
constexpr Finger kLM = Finger::kLeftMiddle;
constexpr Finger kLI = Finger::kLeftIndex;
constexpr Finger kRI = Finger::kRightIndex;
constexpr Finger kRM = Finger::kRightMiddle;
constexpr Finger kRR = Finger::kRightRing;
constexpr Finger kRL = Finger::kRightLittle;

// The finger colours of the practice window follow the ten-finger method:
// a little finger covers the outer columns, the index fingers two each.
constexpr std::array<KeyboardKey, kKeyboardButtonCount> kKeys = {{
    // The digit row.
    {"0", "\xA7", kLL},
    {"1", "\xB4", kLL},
    {"2", "\"", kLL},
    {"3", "+", kLR},
    {"4", "!", kLM},
    {"5", "%", kLI},
    {"6", "/", kLI},
    {"7", "=", kRI},
    {"8", "(", kRI},
    {"9", ")", kRM},
    {"\xD6", "", kRR},
    {"\xDC", "", kRL},
    {"\xD3", "", kRL},
    // Q .. Ú
    {"Q", "", kLL},
    {"W", "", kLR},
    {"E", "", kLM},
    {"R", "", kLI},
    {"T", "", kLI},
    {"Z", "", kRI},
    {"U", "", kRI},
    {"I", "", kRM},
    {"O", "", kRR},
    {"P", "", kRL},
    {"\xD5", "", kRL},
    {"\xDA", "", kRL},
    // The home row, A .. Ű; É is drawn as a picture.
    {"A", "", kLL, true},
    {"S", "", kLR, true},
    {"D", "", kLM, true},
    {"F", "", kLI, true},
    {"G", "", kLI},
    {"H", "", kRI},
    {"J", "", kRI, true},
    {"K", "", kRM, true},
    {"L", "", kRR, true},
    {"", "", kRL, true},
    {"\xC1", "", kRL},
    {"\xDB", "", kRL},
    // Í .. -
    {"\xCD", "", kLL},
    {"Y", "", kLL},
    {"X", "", kLR},
    {"C", "", kLM},
    {"V", "", kLI},
    {"B", "", kLI},
    {"N", "", kRI},
    {"M", "", kRI},
    {",", "?", kRM},
    {".", ":", kRR},
    {"-", "_", kRL},
    // The space bar and the control keys.
    {"K \xF6 z b i l l e n t y \xFB"},
    {"Enter"},
    {"Back Space"},
    {" Tab"},
    {"Caps Lock"},
    {"Shift"},
    {"Shift"},
    {"Control  "},
    {"Control  "},
    {"Alt"},
    {"Alt Gr"},
    {""},
}};

// What keys 0-47 type on the Hungarian layout, layer by layer (CP1250);
// a space marks a key that types nothing on that layer.
constexpr std::string_view kBaseLayer =
    "0123456789\xF6\xFC\xF3"
    "qwertzuiop\xF5\xFA"
    "asdfghjkl\xE9\xE1\xFB"
    "\xEDyxcvbnm,.-";
constexpr std::string_view kShiftLayer =
    "\xA7'\"+!%/=()\xD6\xDC\xD3"
    "QWERTZUIOP\xD5\xDA"
    "ASDFGHJKL\xC9\xC1\xDB"
    "\xCDYXCVBNM?:_";
constexpr std::string_view kAltGrLayer =
    "\xAC~\xA1^\xA2\xB0\xB2`\xFF\xB4\xBD\xA8\xB8"
    "\\|\xC4  \x96\x80\xCD\x84\x94\xF7\xD7"
    "\xE4\xF0\xD0[] \xED\xB3\xA3$\xDF\xA4"
    "<>#&@{}<;>*";

// A character's position in a layer is its button number, so each layer must cover exactly buttons
// 0-47.
static_assert(kBaseLayer.size() == 48 && kShiftLayer.size() == 48 &&
              kAltGrLayer.size() == 48);

// known marks the filled entries, because a default KeyStroke (button 0, no modifier) is itself a
// valid stroke and cannot signal absence.
struct StrokeTable {
  std::array<KeyStroke, 256> stroke{};
  std::array<bool, 256> known{};

  constexpr void Add(unsigned char c, int button, KeyModifier modifier) {
    // A character on two keys keeps the first: the plain layer before
    // Shift, Shift before AltGr, the left key before the right.
    if (known[c]) return;
    known[c] = true;
    stroke[c] = {button, modifier};
  }
};

constexpr StrokeTable BuildStrokeTable() {
  StrokeTable table;
  const std::string_view layers[] = {kBaseLayer, kShiftLayer, kAltGrLayer};
  const KeyModifier modifiers[] = {KeyModifier::kNone, KeyModifier::kShift,
                                   KeyModifier::kAltGr};
  // Because Add keeps the first entry it sees, this loop order decides which key wins for a
  // repeated character.
  for (int layer = 0; layer < 3; ++layer) {
    for (int button = 0; button < 48; ++button) {
      const unsigned char c = static_cast<unsigned char>(layers[layer][button]);
      // A space inside a layer marks an empty slot. The real space character is added after the
      // loops so that it maps to the space bar.
      if (c != ' ') table.Add(c, button, modifiers[layer]);
    }
  }
  table.Add(' ', kSpaceButton, KeyModifier::kNone);
  table.Add('\t', kTabButton, KeyModifier::kNone);
  table.Add('\r', kEnterButton, KeyModifier::kNone);
  // CR and LF both map to Enter.
  table.Add('\n', kEnterButton, KeyModifier::kNone);
  table.Add('\b', kBackSpaceButton, KeyModifier::kNone);
  return table;
}

// Built as a constant expression, so lookups read a finished table with no setup at run time.
constexpr StrokeTable kStrokes = BuildStrokeTable();

}  // namespace

bool IsRightHand(Finger finger) {
  switch (finger) {
    case Finger::kRightIndex:
    case Finger::kRightMiddle:
    case Finger::kRightRing:
    case Finger::kRightLittle:
      return true;
    default:
      return false;
  }
}

// The special cases cover the keys whose table entry has no finger; any other index goes to
// kKeys.at, which throws std::out_of_range outside 0..59.
Finger StrikingFinger(int index) {
  switch (index) {
    case kTabButton:
    case kCapsLockButton:
    case kLeftShiftButton:
    case kLeftControlButton:
      return Finger::kLeftLittle;
    case kEnterButton:
    case kBackSpaceButton:
    case kRightShiftButton:
    case kRightControlButton:
      return Finger::kRightLittle;
    case kSpaceButton:
    case kAltButton:
    case kAltGrButton:
      return Finger::kThumb;
    default:
      return kKeys.at(index).finger;
  }
}

const KeyboardKey& KeyboardKeyAt(int index) { return kKeys.at(index); }

// Bytes from 32 upward (except 127) that the layout lacks get a default KeyStroke, which is button
// 0 with no modifier. Other control characters, beyond the five added to the table, give none.
std::optional<KeyStroke> KeyStrokeFor(unsigned char c) {
  if (kStrokes.known[c]) return kStrokes.stroke[c];
  if (c < 32 || c == 127) return std::nullopt;
  return KeyStroke{};
}

std::optional<KeyStroke> LayoutKeyStrokeFor(unsigned char c) {
  if (kStrokes.known[c]) return kStrokes.stroke[c];
  return std::nullopt;
}

// Example: 'A' is on a left little finger key, so it needs the right Shift; 'J' is on a right
// index finger key, so it needs the left Shift.
std::optional<int> ModifierButtonFor(const KeyStroke& stroke) {
  switch (stroke.modifier) {
    case KeyModifier::kShift:
      return IsRightHand(StrikingFinger(stroke.button)) ? kLeftShiftButton
                                                        : kRightShiftButton;
    case KeyModifier::kAltGr:
      return kAltGrButton;
    case KeyModifier::kNone:
      break;
  }
  return std::nullopt;
}

}  // namespace billora
