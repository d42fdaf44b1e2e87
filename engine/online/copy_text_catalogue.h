#pragma once
// The lists a copy-text download reads before the text itself: the
// categories (writing time, code, label), the version file and the practice
// titles of a language. All plain CP1250 text from the catalogue address.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures/scoring.h"

namespace billora {

inline constexpr std::size_t kCategoryCapacity = 17;
inline constexpr std::size_t kCategoryFieldLength = 50;
inline constexpr std::size_t kPracticeListCapacity = 51;
inline constexpr std::size_t kPracticeTitleLength = 255;
// The time allowed until a category is chosen.
inline constexpr int kDefaultWritingMinutes = 10;

// TextLanguage: the language buttons of the user-data form; the language
// the scoring and the work package name.
using TextLanguage = CopyTextLanguage;

struct CategoryEntry {
  int minutes = 0;
  std::string code;   // sent with the results
  std::string label;  // shown in the category chooser

  friend bool operator==(const CategoryEntry&, const CategoryEntry&) = default;
};

using CategoryTable = std::vector<CategoryEntry>;

// One category per line, "minutes;code;label": minutes are the one or two
// characters before the first ";", digits only and not 0; a line with one
// ";" gives the same text as code and label. Reading stops at an empty
// line, "end", a line without valid minutes or with an empty code or label,
// and after kCategoryCapacity entries; code and label are cut to
// kCategoryFieldLength characters.
CategoryTable ParseCategoryList(const std::vector<std::string>& lines);

// The version file: line 1 the server's current version, line 2 the text
// before the program's own version, line 3 the text before the server's.
struct VersionCheck {
  std::string status;                  // the last status panel
  std::optional<std::string> warning;  // a warning box, when they differ
};

// The program passes when `program_version` begins with a non-empty line 1.
// Missing lines count as empty.
VersionCheck CheckVersion(const std::vector<std::string>& lines,
                          std::string_view program_version = "2.8.2");

// PracticeList: the titles of one language, each cut to kPracticeTitleLength
// characters, at most kPracticeListCapacity lines. Empty lines are kept:
// the chooser leaves them out, and a text's number counts only the
// non-empty ones.
struct PracticeList {
  std::vector<std::string> titles;

  // The non-empty titles, as the chooser shows them.
  std::vector<std::string> ShownTitles() const;
};

PracticeList ParsePracticeList(const std::vector<std::string>& lines);

// The text number of a practice list while nothing is chosen.
inline constexpr int kNoPracticeText = 99;

// The text number of the chooser's entry at `shown_index` (from 0): its
// position among the non-empty titles, counted from 1; kNoPracticeText
// when there is no such entry.
int PracticeTextNumber(const PracticeList& list, int shown_index);

// "f", "a" or "n": the copy-text package's letter of a practice text.
char LanguageLetter(TextLanguage language);
// The competition texts all take the Hungarian letter.
inline constexpr char kCompetitionLetter = 'f';
// The practice list's suffix to the catalogue address: "ff", "aa", "nn".
std::string PracticeListSuffix(TextLanguage language);
// The fixed text number of the competition text: 61, 41 or 51.
int CompetitionTextNumber(TextLanguage language);
// "magyar", "angol" or "nemet", as the competition question names it.
std::string LanguageName(TextLanguage language);

// Label10 of the user-data form: "- " + minutes + kWritingMinutesSuffix.
std::string WritingMinutesText(int minutes);

}  // namespace billora
