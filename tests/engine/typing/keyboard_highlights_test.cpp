/*
 * KeyboardHighlights tracks which on-screen keys are lit and which captions they show. Modifiers
 * going down light Shift, Alt, Control or AltGr, and Shift swaps in the shifted captions until a
 * Shift key-up. Strike lights the button of a typed byte, replaces the previous light and returns
 * a KeyPress that may carry a capitals warning. The last test checks that the demonstration steps
 * walk the home-row keys within the demonstration delay.
 */
#include "engine/typing/keyboard_highlights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Strike takes single CP1250 bytes, so a UTF-8 letter is converted and its first byte is used.
unsigned char Byte(const char* utf8) {
  return static_cast<unsigned char>(Utf8ToCp1250(utf8).at(0));
}

// Scans every button in index order, so the expected lists are given in ascending button order.
std::vector<int> Lit(const KeyboardHighlights& highlights) {
  std::vector<int> lit;
  for (int button = 0; button < kKeyboardButtonCount; ++button) {
    if (highlights.IsLit(button)) lit.push_back(button);
  }
  return lit;
}

// Joins the captions of buttons from..to, inclusive, and converts them to UTF-8 for comparison.
std::string Captions(const KeyboardHighlights& highlights, int from, int to) {
  std::string text;
  for (int button = from; button <= to; ++button) {
    text += highlights.CaptionOf(button);
  }
  return Cp1250ToUtf8(text);
}

TEST(KeyboardHighlights, ShiftShowsTheShiftCaptionsUntilShiftGoesUp) {
  KeyboardHighlights highlights;
  highlights.ModifierDown(ModifierKey::kShift, false, false);
  EXPECT_EQ(Captions(highlights, 0, 12), "§´\"+!%/=()ÖÜÓ");
  EXPECT_EQ(Captions(highlights, 45, 47), "?:_");
  EXPECT_EQ(Captions(highlights, 13, 14), "QW");
  EXPECT_EQ(Lit(highlights), std::vector<int>{kRightShiftButton});

  // Another key going up takes the Shift light but not the captions.
  highlights.KeyUp(false);
  EXPECT_EQ(Captions(highlights, 0, 0), "§");
  EXPECT_TRUE(Lit(highlights).empty());

  // Only a key-up marked as the Shift itself restores the plain captions.
  highlights.KeyUp(true);
  EXPECT_EQ(Captions(highlights, 0, 12), "0123456789ÖÜÓ");
  EXPECT_EQ(Captions(highlights, 45, 47), ",.-");
}

TEST(KeyboardHighlights, AltControlAndTheirPairAsAltGr) {
  struct Case {
    ModifierKey key;
    bool control_held;
    bool alt_held;
    int lit;
  };
  // Alt with Control held, or Control with Alt held, counts as AltGr.
  const Case cases[] = {
      {ModifierKey::kAlt, false, false, kAltButton},
      {ModifierKey::kControl, false, false, kLeftControlButton},
      {ModifierKey::kAlt, true, false, kAltGrButton},
      {ModifierKey::kControl, false, true, kAltGrButton},
      {ModifierKey::kAltGr, false, false, kAltGrButton},
  };
  for (const Case& c : cases) {
    KeyboardHighlights highlights;
    highlights.ModifierDown(c.key, c.control_held, c.alt_held);
    EXPECT_EQ(Lit(highlights), std::vector<int>{c.lit});
    highlights.KeyUp(false);
    // Only the AltGr light outlives the key going up.
    EXPECT_EQ(highlights.IsLit(kAltGrButton), c.lit == kAltGrButton);
    EXPECT_FALSE(highlights.IsLit(kAltButton));
    EXPECT_FALSE(highlights.IsLit(kLeftControlButton));
  }
}

TEST(KeyboardHighlights, AtSignLightsVWithAltGrUntilTheNextKey) {
  KeyboardHighlights highlights;
  // '@' lights its button together with AltGr.
  const std::optional<KeyPress> press = highlights.Strike('@');
  ASSERT_TRUE(press);
  EXPECT_EQ(press->button, 41);
  EXPECT_FALSE(press->capitals_warning);
  EXPECT_EQ(Lit(highlights), (std::vector<int>{41, kAltGrButton}));

  // ReleasePressed drops the key's light but not the AltGr light, which lasts until the next
  // strike.
  highlights.ReleasePressed();
  EXPECT_EQ(Lit(highlights), std::vector<int>{kAltGrButton});

  highlights.Strike('a');
  EXPECT_EQ(Lit(highlights), std::vector<int>{25});
}

TEST(KeyboardHighlights, NextKeyTakesOverTheLight) {
  KeyboardHighlights highlights;
  // pressed() reports the button of the last strike.
  highlights.Strike(Byte("ő"));
  EXPECT_EQ(highlights.pressed(), 23);
  highlights.Strike(' ');
  EXPECT_EQ(Lit(highlights), std::vector<int>{kSpaceButton});
}

TEST(KeyboardHighlights, CapitalAToZAsksForTheWarningAndEndsTheShift) {
  KeyboardHighlights highlights;
  highlights.ModifierDown(ModifierKey::kShift, false, false);
  // An unaccented capital typed with Shift warns, turns the captions back and lights only the
  // letter.
  const std::optional<KeyPress> press = highlights.Strike('K');
  ASSERT_TRUE(press);
  EXPECT_TRUE(press->capitals_warning);
  EXPECT_EQ(press->button, 32);
  EXPECT_FALSE(highlights.shifted_captions());
  EXPECT_EQ(Lit(highlights), std::vector<int>{32});
}

TEST(KeyboardHighlights, AccentedCapitalsAndSmallLettersGiveNoWarning) {
  // None of these ends the Shift captions or raises the warning.
  for (const char* c : {"Ő", "Á", "k", "?", "@"}) {
    KeyboardHighlights highlights;
    highlights.ModifierDown(ModifierKey::kShift, false, false);
    EXPECT_FALSE(highlights.Strike(Byte(c))->capitals_warning) << c;
    EXPECT_TRUE(highlights.shifted_captions()) << c;
  }
}

TEST(KeyboardHighlights, ControlCharactersLeaveTheLightsAlone) {
  KeyboardHighlights highlights;
  highlights.Strike('x');
  // A control byte yields no KeyPress and leaves the previous light on.
  EXPECT_FALSE(highlights.Strike(0x01));
  EXPECT_EQ(highlights.pressed(), 39);
}

TEST(KeyboardHighlights, UnknownCharacterLightsTheZero) {
  KeyboardHighlights highlights;
  highlights.Strike('@');
  // StrikeOther lights button 0 and also clears the AltGr light left by '@'.
  EXPECT_EQ(highlights.StrikeOther().button, 0);
  EXPECT_EQ(Lit(highlights), std::vector<int>{0});
}

TEST(KeyboardDemonstration, HomeRowKeysInTurnWithTheirPauses) {
  std::string keys;
  int total_ms = 0;
  // Each step must be a home-row key, and the pauses must add up to 1000 ms, within the 1200 ms
  // demonstration delay.
  for (const DemonstrationStep& step : kDemonstrationSteps) {
    keys += step.button == kEacuteButton
                ? std::string("\xC9")
                : std::string(KeyboardKeyAt(step.button).caption);
    EXPECT_TRUE(KeyboardKeyAt(step.button).home_row);
    total_ms += step.pause_ms;
  }
  EXPECT_EQ(Cp1250ToUtf8(keys), "ASDFJKLÉ");
  EXPECT_EQ(total_ms, 1000);
  EXPECT_EQ(kDemonstrationDelayMs, 1200);
}

}  // namespace
}  // namespace billora
