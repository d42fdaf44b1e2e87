/*
 * Parses the plain-text lists a copy-text download reads, and maps a text language to the letter,
 * list suffix, competition text number and name used in addresses and questions. ParseCategoryList
 * and ParsePracticeList take lines already split from a downloaded file. CheckVersion compares the
 * version file with the program's own version. PracticeTextNumber works on a parsed PracticeList.
 * Every switch on TextLanguage lets Hungarian, and any value not listed, fall through to the
 * Hungarian result.
 */
#include "engine/online/copy_text_catalogue.h"

#include <algorithm>

#include "engine/online/copy_text_texts.h"

namespace billora {
namespace {

// Keeps at most `length` characters; a shorter field is copied whole.
std::string Cut(std::string_view field, std::size_t length) {
  return std::string(field.substr(0, std::min(field.size(), length)));
}

// The one or two characters before the first ";", digits only, not 0.
std::optional<int> Minutes(std::string_view line, std::size_t separator) {
  // A separator at 0 (no minutes) or past 2 rejects the line. "05" and "5" both give 5, while "00"
  // gives 0 and is rejected below.
  if (separator != 1 && separator != 2) return std::nullopt;
  int minutes = 0;
  for (char c : line.substr(0, separator)) {
    if (c < '0' || c > '9') return std::nullopt;
    minutes = minutes * 10 + (c - '0');
  }
  if (minutes == 0) return std::nullopt;
  return minutes;
}

std::string LineOrEmpty(const std::vector<std::string>& lines,
                        std::size_t index) {
  return index < lines.size() ? lines[index] : std::string();
}

}  // namespace

CategoryTable ParseCategoryList(const std::vector<std::string>& lines) {
  CategoryTable table;
  for (const std::string& line : lines) {
    if (table.size() >= kCategoryCapacity) break;
    // Every rejection ends reading rather than skipping the line, so lines after a bad one are
    // never read.
    if (line.empty() || line == "end") break;
    const std::size_t first = line.find(';');
    if (first == std::string::npos) break;
    const std::optional<int> minutes = Minutes(line, first);
    if (!minutes) break;
    const std::string_view rest = std::string_view(line).substr(first + 1);
    const std::size_t second = rest.find(';');
    // With one ";", as in "5;Alpha", code and label are both "Alpha".
    const std::string_view code =
        second == std::string_view::npos ? rest : rest.substr(0, second);
    const std::string_view label =
        second == std::string_view::npos ? rest : rest.substr(second + 1);
    if (code.empty() || label.empty()) break;
    table.push_back({*minutes, Cut(code, kCategoryFieldLength),
                     Cut(label, kCategoryFieldLength)});
  }
  return table;
}

VersionCheck CheckVersion(const std::vector<std::string>& lines,
                          std::string_view program_version) {
  const std::string current = LineOrEmpty(lines, 0);
  VersionCheck check;
  if (!current.empty() && program_version.starts_with(current)) {
    check.status = std::string(kVersionNumberWord) +
                   std::string(program_version) + kVersionPassedWord;
    return check;
  }
  const std::string own =
      LineOrEmpty(lines, 1) + " " + std::string(program_version);
  check.status = own;
  check.warning = "\r\n" + own + "\r\n\r\n" + LineOrEmpty(lines, 2) + " " +
                  current + "\r\n";
  return check;
}

std::vector<std::string> PracticeList::ShownTitles() const {
  std::vector<std::string> shown;
  for (const std::string& title : titles) {
    if (!title.empty()) shown.push_back(title);
  }
  return shown;
}

PracticeList ParsePracticeList(const std::vector<std::string>& lines) {
  PracticeList list;
  for (const std::string& line : lines) {
    if (list.titles.size() >= kPracticeListCapacity) break;
    list.titles.push_back(Cut(line, kPracticeTitleLength));
  }
  return list;
}

int PracticeTextNumber(const PracticeList& list, int shown_index) {
  // Counts only non-empty titles. With titles {"A", "", "B"}, shown index 1 is "B" and gets number
  // 2, although it is the third line.
  const int shown = static_cast<int>(list.ShownTitles().size());
  if (shown_index < 0 || shown_index >= shown) return kNoPracticeText;
  return shown_index + 1;
}

char LanguageLetter(TextLanguage language) {
  switch (language) {
    case TextLanguage::kEnglish:
      return 'a';
    case TextLanguage::kGerman:
      return 'n';
    case TextLanguage::kHungarian:
      break;
  }
  return 'f';
}

std::string PracticeListSuffix(TextLanguage language) {
  return std::string(2, LanguageLetter(language));
}

int CompetitionTextNumber(TextLanguage language) {
  switch (language) {
    case TextLanguage::kEnglish:
      return 41;
    case TextLanguage::kGerman:
      return 51;
    case TextLanguage::kHungarian:
      break;
  }
  return 61;
}

std::string LanguageName(TextLanguage language) {
  switch (language) {
    case TextLanguage::kEnglish:
      return "angol";
    case TextLanguage::kGerman:
      return "nemet";
    case TextLanguage::kHungarian:
      break;
  }
  return "magyar";
}

std::string WritingMinutesText(int minutes) {
  return "- " + std::to_string(minutes) + kWritingMinutesSuffix;
}

}  // namespace billora
