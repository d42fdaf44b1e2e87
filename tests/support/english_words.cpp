#include "tests/support/english_words.h"

#include <regex>

namespace billora::test {
namespace {

// Whole words only, and none that is also a Hungarian word ("is", "a",
// "ok" are left out).
const std::regex& EnglishWords() {
  static const std::regex words(
      "\\b(Folder|Cancel|Open|Save|File name|Look in|Yes|No|Directory|bytes?|"
      "cannot|can't|could|couldn't|not|found|failed|failure|error|errno|"
      "denied|permission|such|file|unknown|read|write|the|of|connection|"
      "connect|refused|timed|timeout|host|resolve|larger|than|exceeds|"
      "truncated|broken|space|device|left|too|many|invalid|operation|"
      "answer|request|cancelled|folder)\\b",
      std::regex::icase);
  return words;
}

}  // namespace

std::vector<std::string> EnglishWordsIn(std::string_view text) {
  std::vector<std::string> found;
  const std::string subject(text);
  for (auto it =
           std::sregex_iterator(subject.begin(), subject.end(), EnglishWords());
       it != std::sregex_iterator(); ++it) {
    found.push_back(it->str());
  }
  return found;
}

}  // namespace billora::test
