/*
 * Parses the numbered entries of a category file into the CP1250 lines served to clients and a
 * UTF-8 map from code to label, stopping at the first bad entry with an error that names the file
 * and the entry's line number. Each entry is converted to CP1250 and split at its first two
 * semicolons into minutes, code and label. It is then checked for digit minutes that are not zero,
 * for a code and label that are present and short enough, and against the category count.
 */
#include "server/lib/content/category_file.h"

namespace billora {

Expected<CategoryList> ParseCategories(const std::vector<NumberedLine>& entries,
                                       std::string_view shown) {
  using Result = Expected<CategoryList>;
  CategoryList list;
  for (const NumberedLine& entry : entries) {
    auto fail = [&](std::string_view reason) {
      return Result::Failure(LineError(shown, entry.number, reason));
    };
    // A literal "end" entry is refused rather than stored, for the reason the message gives.
    if (entry.text == "end") return fail("\"end\" would end the list here");
    // A text that does not convert fails the entry with the conversion's own error.
    const Expected<std::string> line = ToCp1250Line(entry.text);
    if (!line) return fail(line.error());

    // The minutes field is one or two characters: "15;KOZ;..." gives first 2. A leading ";", three
    // digits or no semicolon at all (npos) are refused.
    const std::size_t first = line->find(';');
    if (first != 1 && first != 2) {
      return fail("the minutes (1 or 2 digits) must be followed by \";\"");
    }
    int minutes = 0;
    // Digits accumulate left to right: "15" gives 1, then 1*10+5 = 15, so the value stays within 1
    // to 99.
    for (std::size_t i = 0; i < first; ++i) {
      const char c = (*line)[i];
      if (c < '0' || c > '9') return fail("the minutes must be digits");
      minutes = minutes * 10 + (c - '0');
    }
    if (minutes == 0) return fail("the minutes must not be 0");

    // For "15;KOZ;Label", rest is "KOZ;Label", second is 3, the code is "KOZ" and the label is
    // "Label". With no second semicolon, the code and the label are both the whole rest.
    const std::string rest = line->substr(first + 1);
    const std::size_t second = rest.find(';');
    const std::string code =
        second == std::string::npos ? rest : rest.substr(0, second);
    const std::string label =
        second == std::string::npos ? rest : rest.substr(second + 1);
    if (code.empty() || label.empty()) {
      return fail("the code and the label must not be empty");
    }
    // The lengths are counted in CP1250 bytes of the converted line.
    if (code.size() > kMaxCategoryFieldLength ||
        label.size() > kMaxCategoryFieldLength) {
      return fail("the code and the label are at most 50 characters");
    }
    // The count is checked before the push, so the eighteenth valid entry fails.
    if (list.lines.size() == kMaxCategories) {
      return fail("the client takes at most 17 categories");
    }
    // The same split is repeated on the original UTF-8 text, so the map holds UTF-8 codes and
    // labels while lines holds CP1250.
    const std::size_t utf8_first = entry.text.find(';');
    const std::string utf8_rest = entry.text.substr(utf8_first + 1);
    const std::size_t utf8_second = utf8_rest.find(';');
    const std::string utf8_code = utf8_second == std::string::npos
                                      ? utf8_rest
                                      : utf8_rest.substr(0, utf8_second);
    const std::string utf8_label = utf8_second == std::string::npos
                                       ? utf8_rest
                                       : utf8_rest.substr(utf8_second + 1);
    // emplace keeps the first label for a repeated code, while lines still gets both entries.
    list.labels.emplace(utf8_code, utf8_label);
    list.lines.push_back(*line);
  }
  // An input with no entries fails with the file name alone and no line number.
  if (list.lines.empty()) {
    return Result::Failure(std::string(shown) + ": no category");
  }
  return list;
}

}  // namespace billora
