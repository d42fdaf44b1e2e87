/*
 * Tests the keyboard model, which maps a single CP1250 byte to a key stroke (a button index plus a
 * modifier) and describes each button by caption, shifted caption, finger and home-row marker. A
 * parameterised table checks KeyStrokeFor against the expected button and modifier, then asks
 * KeyboardKeyAt for the finger of the returned button. Buttons 0 to 47 are the character keys and
 * buttons from 48 up to kKeyboardButtonCount are space and the control keys. Characters are
 * written in UTF-8 and converted with Utf8ToCp1250 before lookup.
 */
#include "engine/typing/keyboard_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Records a failure when the character does not convert to exactly one byte; at(0) throws on an
// empty result instead of reading past it.
unsigned char Byte(const char* utf8) {
  const std::string cp = Utf8ToCp1250(utf8);
  EXPECT_EQ(cp.size(), 1u) << utf8;
  return static_cast<unsigned char>(cp.at(0));
}

// One table row: the character, the button expected to type it, the modifier held, and the finger
// assigned to that button.
struct StrokeCase {
  const char* character;  // UTF-8
  int button;
  KeyModifier modifier;
  Finger finger;
};

class CharacterKey : public testing::TestWithParam<StrokeCase> {};

// The ASSERT ends the case when there is no stroke, so the dereferences below never reach an empty
// optional. The finger is looked up from the button, not taken from the stroke.
TEST_P(CharacterKey, IsTheHungarianLayoutsKeyWithItsModifierAndFinger) {
  const StrokeCase& c = GetParam();
  const std::optional<KeyStroke> stroke = KeyStrokeFor(Byte(c.character));
  ASSERT_TRUE(stroke) << c.character;
  EXPECT_EQ(stroke->button, c.button) << c.character;
  EXPECT_EQ(stroke->modifier, c.modifier) << c.character;
  EXPECT_EQ(KeyboardKeyAt(stroke->button).finger, c.finger) << c.character;
}

// Short aliases keep each table row on one line.
constexpr KeyModifier kNone = KeyModifier::kNone;
constexpr KeyModifier kShift = KeyModifier::kShift;
constexpr KeyModifier kAltGr = KeyModifier::kAltGr;

// Buttons are numbered row by row: 0-12 the digit row, 13-24 the top letter row, 25-36 the home
// row, 37-47 the bottom row, then 48 space, 49 Enter, 50 Back Space and 51 Tab. The last two rows
// expect ô and ç, which are not on the layout, on button 0 with no modifier.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterKey,
    testing::Values(
        // Accented letters and their capitals.
        StrokeCase{"ő", 23, kNone, Finger::kRightLittle},
        StrokeCase{"Ő", 23, kShift, Finger::kRightLittle},
        StrokeCase{"ű", 36, kNone, Finger::kRightLittle},
        StrokeCase{"Ű", 36, kShift, Finger::kRightLittle},
        StrokeCase{"í", 37, kNone, Finger::kLeftLittle},
        StrokeCase{"Í", 37, kShift, Finger::kLeftLittle},
        StrokeCase{"é", 34, kNone, Finger::kRightLittle},
        StrokeCase{"É", 34, kShift, Finger::kRightLittle},
        StrokeCase{"ö", 10, kNone, Finger::kRightRing},
        StrokeCase{"ú", 24, kNone, Finger::kRightLittle},
        // QWERTZ: Z above the right index finger, Y beside Í.
        StrokeCase{"z", 18, kNone, Finger::kRightIndex},
        StrokeCase{"y", 38, kNone, Finger::kLeftLittle},
        StrokeCase{"a", 25, kNone, Finger::kLeftLittle},
        StrokeCase{"A", 25, kShift, Finger::kLeftLittle},
        StrokeCase{"g", 29, kNone, Finger::kLeftIndex},
        StrokeCase{"h", 30, kNone, Finger::kRightIndex},
        // Digits; the zero sits left of the one.
        StrokeCase{"0", 0, kNone, Finger::kLeftLittle},
        StrokeCase{"3", 3, kNone, Finger::kLeftRing},
        StrokeCase{"6", 6, kNone, Finger::kLeftIndex},
        StrokeCase{"7", 7, kNone, Finger::kRightIndex},
        StrokeCase{"9", 9, kNone, Finger::kRightMiddle},
        // The Shift layer.
        StrokeCase{"§", 0, kShift, Finger::kLeftLittle},
        StrokeCase{"'", 1, kShift, Finger::kLeftLittle},
        StrokeCase{"\"", 2, kShift, Finger::kLeftLittle},
        StrokeCase{"!", 4, kShift, Finger::kLeftMiddle},
        StrokeCase{")", 9, kShift, Finger::kRightMiddle},
        StrokeCase{"?", 45, kShift, Finger::kRightMiddle},
        StrokeCase{":", 46, kShift, Finger::kRightRing},
        StrokeCase{"_", 47, kShift, Finger::kRightLittle},
        // The AltGr layer.
        StrokeCase{"@", 41, kAltGr, Finger::kLeftIndex},
        StrokeCase{"€", 19, kAltGr, Finger::kRightIndex},
        StrokeCase{"\\", 13, kAltGr, Finger::kLeftLittle},
        StrokeCase{"|", 14, kAltGr, Finger::kLeftRing},
        StrokeCase{"[", 28, kAltGr, Finger::kLeftIndex},
        StrokeCase{"$", 34, kAltGr, Finger::kRightLittle},
        StrokeCase{"<", 37, kAltGr, Finger::kLeftLittle},
        StrokeCase{">", 38, kAltGr, Finger::kLeftLittle},
        StrokeCase{"#", 39, kAltGr, Finger::kLeftRing},
        StrokeCase{";", 45, kAltGr, Finger::kRightMiddle},
        StrokeCase{"*", 47, kAltGr, Finger::kRightLittle},
        StrokeCase{"~", 1, kAltGr, Finger::kLeftLittle},
        StrokeCase{"ä", 25, kAltGr, Finger::kLeftLittle},
        StrokeCase{"ß", 35, kAltGr, Finger::kRightLittle},
        // Space and the control keys.
        StrokeCase{" ", 48, kNone, Finger::kNone},
        StrokeCase{"\t", 51, kNone, Finger::kNone},
        StrokeCase{"\r", 49, kNone, Finger::kNone},
        StrokeCase{"\b", 50, kNone, Finger::kNone},
        // Off the layout: the "0" key.
        StrokeCase{"ô", 0, kNone, Finger::kLeftLittle},
        StrokeCase{"ç", 0, kNone, Finger::kLeftLittle}));

// These three bytes give an empty optional, unlike the four control bytes in the table above.
TEST(CharacterKey, OtherControlCharactersStrikeNoKey) {
  for (unsigned char c : {0x01, 0x1B, 0x7F}) {
    EXPECT_FALSE(KeyStrokeFor(c)) << int(c);
  }
}

// For each character key, the first byte of its caption must lead back to the same button, and a
// shifted caption must lead back to it with Shift held.
TEST(CharacterKey, EveryCaptionTypesItsOwnKey) {
  for (int index = 0; index < 48; ++index) {
    const KeyboardKey& key = KeyboardKeyAt(index);
    if (key.caption.empty()) continue;  // É, drawn as a picture
    const unsigned char c = static_cast<unsigned char>(key.caption[0]);
    ASSERT_TRUE(KeyStrokeFor(c)) << index;
    EXPECT_EQ(KeyStrokeFor(c)->button, index) << key.caption;
    // Keys without a shifted caption, and the key whose shifted caption is the byte \xB4, are not
    // checked on the Shift layer.
    if (key.shifted_caption.empty() || key.shifted_caption == "\xB4") continue;
    const unsigned char shifted =
        static_cast<unsigned char>(key.shifted_caption[0]);
    EXPECT_EQ(KeyStrokeFor(shifted)->button, index) << key.shifted_caption;
    EXPECT_EQ(KeyStrokeFor(shifted)->modifier, KeyModifier::kShift);
  }
}

// Each group pairs the buttons of one colour with the fingers allowed on them. The little, ring
// and middle groups span both halves of the keyboard, so they accept either hand.
TEST(KeyboardKeys, FingersFollowTheColourGroups) {
  // green, yellow, blue, red, fuchsia: little, ring, middle and the two
  // index fingers.
  const std::vector<std::pair<std::vector<int>, std::vector<Finger>>> groups = {
      {{0, 1, 2, 11, 12, 13, 22, 23, 24, 25, 34, 35, 36, 37, 38, 47},
       {Finger::kLeftLittle, Finger::kRightLittle}},
      {{3, 10, 14, 21, 26, 33, 39, 46},
       {Finger::kLeftRing, Finger::kRightRing}},
      {{4, 9, 15, 20, 27, 32, 40, 45},
       {Finger::kLeftMiddle, Finger::kRightMiddle}},
      {{5, 6, 16, 17, 28, 29, 41, 42}, {Finger::kLeftIndex}},
      {{7, 8, 18, 19, 30, 31, 43, 44}, {Finger::kRightIndex}},
  };
  // The group sizes 16 + 8 + 8 + 8 + 8 add up to 48, the number of character keys.
  int counted = 0;
  for (const auto& [buttons, fingers] : groups) {
    for (int button : buttons) {
      const Finger finger = KeyboardKeyAt(button).finger;
      EXPECT_NE(std::find(fingers.begin(), fingers.end(), finger),
                fingers.end())
          << button;
      ++counted;
    }
  }
  EXPECT_EQ(counted, 48);
  // Space and the control keys are not assigned to a finger.
  for (int button = 48; button < kKeyboardButtonCount; ++button) {
    EXPECT_EQ(KeyboardKeyAt(button).finger, Finger::kNone) << button;
  }
}

// row_starts holds the first button of each row, and 48 marks the end of the last row. right_from
// holds the first right-hand button of each row: 7, then Z at 18, H at 30 and N at 43. For
// example, in the home row (25-36), buttons 25-29 must be left-hand and 30-36 right-hand.
TEST(KeyboardKeys, RightHandStartsAtSevenZHAndN) {
  const int row_starts[] = {0, 13, 25, 37, 48};
  const int right_from[] = {7, 18, 30, 43};
  for (int row = 0; row < 4; ++row) {
    for (int button = row_starts[row]; button < row_starts[row + 1]; ++button) {
      EXPECT_EQ(IsRightHand(KeyboardKeyAt(button).finger),
                button >= right_from[row])
          << button;
    }
  }
}

// Scans all buttons, control keys included, and expects exactly eight markers: A S D F on 25-28
// and J K L É on 31-34. The É button has an empty caption, which is why the caption test skips it.
TEST(KeyboardKeys, HomeRowMarkersOnASDFJKLAndEacute) {
  std::vector<int> marked;
  for (int button = 0; button < kKeyboardButtonCount; ++button) {
    if (KeyboardKeyAt(button).home_row) marked.push_back(button);
  }
  EXPECT_EQ(marked, (std::vector<int>{25, 26, 27, 28, 31, 32, 33, 34}));
  EXPECT_EQ(KeyboardKeyAt(kEacuteButton).caption, "");
}

// Joining the 48 captions spells the four rows in order. The shifted captions join into a shorter
// string because empty ones add nothing.
TEST(KeyboardKeys, CaptionsOfTheRowsAndControlKeys) {
  std::string rows;
  for (int button = 0; button < 48; ++button) {
    rows += KeyboardKeyAt(button).caption;
  }
  EXPECT_EQ(Cp1250ToUtf8(rows),
            "0123456789ÖÜÓQWERTZUIOPŐÚASDFGHJKLÁŰÍYXCVBNM,.-");
  std::string shifted;
  for (int button = 0; button < 48; ++button) {
    shifted += KeyboardKeyAt(button).shifted_caption;
  }
  EXPECT_EQ(Cp1250ToUtf8(shifted), "§´\"+!%/=()?:_");

  // Indexed by button minus 48, so the list needs one entry for every button from 48 to
  // kKeyboardButtonCount - 1, starting with the space bar caption.
  const std::vector<std::string> controls = {"K ö z b i l l e n t y ű",
                                             "Enter",
                                             "Back Space",
                                             " Tab",
                                             "Caps Lock",
                                             "Shift",
                                             "Shift",
                                             "Control  ",
                                             "Control  ",
                                             "Alt",
                                             "Alt Gr",
                                             ""};
  for (int button = 48; button < kKeyboardButtonCount; ++button) {
    EXPECT_EQ(Cp1250ToUtf8(KeyboardKeyAt(button).caption),
              controls[button - 48]);
  }
}

}  // namespace
}  // namespace billora
