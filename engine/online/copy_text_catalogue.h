#pragma once
// The lists a copy-text download reads before the text itself: the
// categories (writing time, code, label), the version file and the practice
// titles of a language. All plain CP1250 text from the catalogue address.

#include <cstddef>
#include <string>
#include <vector>

namespace billora {

inline constexpr std::size_t kCategoryCapacity = 17;
inline constexpr std::size_t kCategoryFieldLength = 50;
inline constexpr std::size_t kPracticeListCapacity = 51;
inline constexpr std::size_t kPracticeTitleLength = 255;
// The time allowed until a category is chosen.
inline constexpr int kDefaultWritingMinutes = 10;

// TextLanguage: the language buttons of the user-data form.
enum class TextLanguage { kHungarian = 0, kEnglish = 1, kGerman = 2 };

struct CategoryEntry {
  int minutes = 0;
  std::string code;   // sent with the results
  std::string label;  // shown in the category chooser
};

using CategoryTable = std::vector<CategoryEntry>;

}  // namespace billora
