/*
 * Checks the pure startup rules: the font size chosen from screen width and DPI, whether an editor
 * font is present, screen and DPI advice, the language and date-time checks, keyboard and printer
 * naming, and the consent memo. Each test passes fixed inputs to one free function and compares
 * the result, mostly through a table of cases looped over. The failing input is streamed into each
 * assertion's message so a bad row can be found. No test shares state with another.
 */
#include "engine/shell/startup_rules.h"

#include <gtest/gtest.h>

namespace billora {
namespace {

// Width 1024 and up at 96 dpi gives 15, while 120 or 144 dpi give 13. Width 1023 and 800 at 96 dpi
// both give 12, which puts the width edge at 1024.
TEST(StartupRules, EditorFontSizeFollowsWidthAndDpi) {
  struct Case {
    int width, dpi, size;
  } cases[] = {{1024, 96, 15}, {1024, 120, 13}, {1023, 96, 12},
               {800, 96, 12},  {1920, 144, 13}, {1280, 96, 15}};
  // Width and dpi go into the message because a loop failure would otherwise not name the row.
  for (const Case& c : cases) {
    EXPECT_EQ(EditorFontSizeFor(c.width, c.dpi), c.size)
        << c.width << " " << c.dpi;
  }
}

// Expected results: a family carrying the requested name passes, and its bold face alone is
// enough. A name that resolves to a metric twin passes only when that twin is installed. Another
// monospace font that the name resolves to does not pass, nor does an installed twin that the name
// does not resolve to, nor an empty family list.
TEST(StartupRules, EditorFontFoundByNameOrByItsMetricTwin) {
  struct Case {
    std::vector<std::string> families;
    std::string resolved;
    bool available;
  } cases[] = {
      {{"Courier New"}, "Courier New", true},
      {{"DejaVu Sans", "Courier New Bold"}, "DejaVu Sans Mono", true},
      // fontconfig hands Liberation Mono out for Courier New.
      {{"DejaVu Sans", "Liberation Mono"}, "Liberation Mono", true},
      {{"Cousine"}, "Cousine", true},
      {{"DejaVu Sans Mono"}, "DejaVu Sans Mono", false},
      // Installed but not what the system gives for the name.
      {{"Liberation Mono"}, "DejaVu Sans Mono", false},
      {{}, "", false},
  };
  // The resolved name alone tells the rows apart, because two rows share the same family list only
  // through it.
  for (const Case& c : cases) {
    EXPECT_EQ(EditorFontAvailable(c.families, "Courier New", c.resolved),
              c.available)
        << c.resolved;
  }
}

// Only 96 and 120 dpi pass silently. Both lower (72) and higher (144) values draw advice.
TEST(StartupRules, DpiAdviceOnlyOffTheTwoUsualValues) {
  EXPECT_FALSE(DpiAdviceNeeded(96));
  EXPECT_FALSE(DpiAdviceNeeded(120));
  EXPECT_TRUE(DpiAdviceNeeded(72));
  EXPECT_TRUE(DpiAdviceNeeded(144));
}

// The rows set the edges. Width 800 with 16 bits passes silently. 8 bits pass with the
// colour-depth advice, and 7 or fewer bits end the start. 15 bits draw the resolution advice text,
// and width 799 ends the start with that same text.
TEST(StartupRules, ScreenAdviceAndMinimum) {
  struct Case {
    int width, depth;
    const char* advice;  // nullptr: none
    bool ends;
  } cases[] = {
      {1024, 32, nullptr, false},
      {800, 16, nullptr, false},
      {800, 8, kColourDepthAdviceText, false},  // 8 bits pass, with advice
      {800, 7, kColourDepthAdviceText, true},
      {800, 4, kColourDepthAdviceText, true},
      {800, 15, kResolutionAdviceText, false},
      {799, 32, kResolutionAdviceText, true},
  };
  for (const Case& c : cases) {
    const auto advice = ScreenAdvice(c.width, c.depth);
    // A null pointer in the table means no advice may come back at all.
    if (c.advice == nullptr) {
      EXPECT_FALSE(advice) << c.width << "x" << c.depth;
    } else {
      // ASSERT stops this case before the dereference below when the advice is missing.
      ASSERT_TRUE(advice) << c.width << "x" << c.depth;
      EXPECT_EQ(advice->text, c.advice);
      // Screen advice is always a warning. It never has the error kind the language check uses.
      EXPECT_EQ(advice->kind, MessageKind::kWarning);
    }
    // Whether the start ends is checked for every row on its own, apart from which advice text is
    // given.
    EXPECT_EQ(ScreenBelowMinimum(c.width, c.depth), c.ends)
        << c.width << "x" << c.depth;
  }
}

// Lower case, a capitalised form with a region suffix, and the English name are all accepted.
TEST(StartupRules, LanguageMustBeHungarian) {
  EXPECT_TRUE(LanguageAccepted("magyar"));
  EXPECT_TRUE(LanguageAccepted("Magyar (Magyarorsz\xE1g)"));
  EXPECT_TRUE(LanguageAccepted("Hungarian"));
  EXPECT_FALSE(LanguageAccepted("American English"));
  // The rejected name is set into the fixed CP1250 text between blank CRLF lines and is indented
  // by seven spaces.
  EXPECT_EQ(
      LanguageError("Deutsch").text,
      "A sz\xE1m\xEDt\xF3g\xE9pen be\xE1ll\xEDtott nyelv:\r\n\r\n       "
      "Deutsch\r\n\r\n"
      "A Control Panelen a nyelvet minden\xFCtt magyarra kell \xE1ll\xEDtani!");
  // The kind does not depend on the name, so a one-letter name is enough.
  EXPECT_EQ(LanguageError("x").kind, MessageKind::kError);
}

// A variant in parentheses is ignored ("hu(qwerty)" maps like "hu"), and an unknown code comes
// back unchanged.
TEST(StartupRules, KeyboardLayoutNamesAndQuestion) {
  EXPECT_EQ(XkbLayoutLanguageName("hu"), kHungarianLayoutName);
  EXPECT_EQ(XkbLayoutLanguageName("hu(qwerty)"), kHungarianLayoutName);
  EXPECT_EQ(XkbLayoutLanguageName("us"), "English (United States)");
  EXPECT_EQ(XkbLayoutLanguageName("xx"), "xx");
  // The question quotes the layout name and breaks its two lines with CRLF.
  EXPECT_EQ(KeyboardLayoutQuestion("English (United States)"),
            "A billenty\xFBzet kioszt\xE1sa: \"English (United States)\"\r\n"
            "Enged\xE9lyezi az \xE1t\xE1ll\xE1st magyar kioszt\xE1sra?");
}

// Dots and colons are counted exactly. A fourth dot from milliseconds fails, as does a time with
// one colon. A trailing zone name is allowed.
TEST(StartupRules, DateTimeFormatNeedsThreeDotsAndTwoColons) {
  EXPECT_TRUE(DateTimeFormatAccepted("2026. 12. 13. 2:45:03"));
  EXPECT_TRUE(DateTimeFormatAccepted("2026.12.13. 02:45:03 CET"));
  EXPECT_FALSE(DateTimeFormatAccepted("13/12/2026 02:45:03"));
  EXPECT_FALSE(DateTimeFormatAccepted("2026. 12. 13. 2:45"));
  EXPECT_FALSE(DateTimeFormatAccepted("2026. 12. 13. 2:45:03.123"));
}

// The system name only gets a fixed prefix.
TEST(StartupRules, SystemAndPrinterNames) {
  EXPECT_EQ(SystemNameFor("Debian GNU/Linux 12"),
            "Rendszer: Debian GNU/Linux 12");
  // An empty printer name is replaced by the no-printer constant.
  EXPECT_EQ(DefaultPrinterNameFor(""), kNoPrinterName);
  EXPECT_EQ(DefaultPrinterNameFor("HP"), "HP");
  EXPECT_EQ(DefaultPrinterNameFor("HP LaserJet"), "HP LaserJet");
  // Names longer than two words are cut to their first two, so "HP LaserJet 1020 Plus" becomes "HP
  // LaserJet".
  EXPECT_EQ(DefaultPrinterNameFor("HP LaserJet 1020 Plus"), "HP LaserJet");
}

// Only names with the underscore-joined "Hiba-" part count. A plain "Hiba.txt" and other text
// files do not, so the count here is 2.
TEST(StartupRules, ConsentMemoCountsUploadErrorLogs) {
  const int logs = CountUploadErrorLogs(
      {"0312KP_Hiba-1.txt", "jegyzet.txt", "0401AB_Hiba-2.txt", "Hiba.txt"});
  // The count is fed to the memo below, so the memo's number comes from this call.
  EXPECT_EQ(logs, 2);
  // The last line is split into two literals because "\xE1bbi" written in one would be read as the
  // single hex escape \xE1bb. Each folder follows its heading on a line of its own, indented by
  // one space.
  const std::vector<std::string> expected = {
      "Programk\xF6nyvt\xE1r:",
      " /srv/billora/",
      "",
      "Dokumentumok, hiba log-f\xE1jlok:",
      " /home/anna/",
      " - kor\xE1"
      "bbi felt\xF6lt\xE9si hiba: 2 db."};
  // Both folders are used as given, trailing separators included.
  EXPECT_EQ(ConsentMemoLines("/srv/billora/", "/home/anna/", logs), expected);
}

}  // namespace
}  // namespace billora
