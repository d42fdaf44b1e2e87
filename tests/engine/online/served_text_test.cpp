/*
 * Checks the one-line record of a served text. ServedTextKey builds a letter-plus-number key.
 * ServedTextLine writes a text's letter, two-digit number, width, writing time and correction flag
 * in one fixed form, and ParseServedTextLine reads that form back and refuses any line that
 * differs from it.
 */
#include "engine/online/served_text.h"

#include <gtest/gtest.h>

#include <string>

namespace billora {
namespace {

TEST(ServedTextLine, NamesTheTextAndHowItWasTyped) {
  ServedText text;
  text.letter = 'a';
  text.number = 3;
  text.width = 75;
  text.writing_ms = 600123;
  text.correction_device = false;
  EXPECT_EQ(ServedTextKey('f', 61), "f61");
  // The number 3 is written zero-padded as a03, and a false correction flag comes out as nem.
  EXPECT_EQ(ServedTextLine(text),
            "Etalon: a03; szelesseg: 75; ido: 600123 ms; javitas: nem");
  const std::optional<ServedText> read =
      ParseServedTextLine(ServedTextLine(text));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->letter, 'a');
  EXPECT_EQ(read->number, 3);
  EXPECT_EQ(read->width, 75);
  EXPECT_EQ(read->writing_ms, 600123);
  EXPECT_FALSE(read->correction_device);
}

TEST(ServedTextLine, ALineOfAnyOtherFormIsNotRead) {
  // Each line departs from a valid one in one place: a trailing space, an unknown letter, number
  // zero, a one-digit number, width 0 or 116, a negative or overflowing time, a missing ms unit,
  // an unknown flag word, a truncated line, or a lower-case label.
  const char* const lines[] = {
      "Etalon: f61; szelesseg: 65; ido: 0 ms; javitas: igen ",
      "Etalon: x61; szelesseg: 65; ido: 0 ms; javitas: igen",
      "Etalon: f00; szelesseg: 65; ido: 0 ms; javitas: igen",
      "Etalon: f6; szelesseg: 65; ido: 0 ms; javitas: igen",
      "Etalon: f61; szelesseg: 0; ido: 0 ms; javitas: igen",
      "Etalon: f61; szelesseg: 116; ido: 0 ms; javitas: igen",
      "Etalon: f61; szelesseg: 65; ido: -5 ms; javitas: igen",
      "Etalon: f61; szelesseg: 65; ido: 99999999999999999999 ms; javitas: "
      "igen",
      "Etalon: f61; szelesseg: 65; ido: 0; javitas: igen",
      "Etalon: f61; szelesseg: 65; ido: 0 ms; javitas: talan",
      "Etalon: f61",
      "etalon: f61; szelesseg: 65; ido: 0 ms; javitas: igen",
  };
  for (const char* line : lines) {
    EXPECT_FALSE(ParseServedTextLine(line)) << line;
  }
  // IsServedTextLine accepts the truncated line that ParseServedTextLine refused, so it recognises
  // the form without validating the fields.
  EXPECT_TRUE(IsServedTextLine("Etalon: f61"));
  EXPECT_FALSE(IsServedTextLine("RL10p"));
  // Width 115 is accepted and 116 is refused, so 115 is the upper bound.
  EXPECT_TRUE(ParseServedTextLine(
      "Etalon: n51; szelesseg: 115; ido: 0 ms; javitas: igen"));
}

}  // namespace
}  // namespace billora
