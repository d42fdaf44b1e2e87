/*
 * Orders CP1250 school names case-insensitively, with accented vowels beside their plain ones, and
 * splits a downloaded directory into school lines and member lines. CompareSchoolNames is the one
 * three-way comparison. SchoolNameLess and SchoolNamesEqual read its sign, and SortSchoolList uses
 * both, so the sort and the repeat removal agree on which names count as the same.
 */
#include "engine/online/directory_lists.h"

#include <algorithm>
#include <tuple>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Place in the order, as twice the letter plus one for the Hungarian
// letters that follow their base (ö ő after o, ü ű after u), so that o < ö
// < p. Case is already folded.
int PrimaryWeight(unsigned char folded) {
  switch (folded) {
    case 0xE1:
      return 2 * 'a';  // á
    case 0xE9:
      return 2 * 'e';  // é
    case 0xED:
      return 2 * 'i';  // í
    case 0xF3:
      return 2 * 'o';  // ó
    case 0xF6:
    case 0xF5:
      return 2 * 'o' + 1;  // ö ő
    case 0xFA:
      return 2 * 'u';  // ú
    case 0xFC:
    case 0xFB:
      return 2 * 'u' + 1;  // ü ű
    default:
      return 2 * folded;
  }
}

// Primary weights decide first, then a shorter name wins on a shared prefix, and only then the
// first folded byte difference. For example "óa" precedes "ob" because ó and o both weigh 222 and
// a < b, while "o" precedes "ó" on the byte tiebreak. Names that are equal after folding return 0.
int CompareSchoolNames(std::string_view a, std::string_view b) {
  int secondary = 0;
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char fa = FoldCp1250Case(static_cast<unsigned char>(a[i]));
    const unsigned char fb = FoldCp1250Case(static_cast<unsigned char>(b[i]));
    const int pa = PrimaryWeight(fa);
    const int pb = PrimaryWeight(fb);
    if (pa != pb) return pa < pb ? -1 : 1;
    if (secondary == 0 && fa != fb) secondary = fa < fb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return secondary;
}

}  // namespace

bool SchoolNameLess(std::string_view a, std::string_view b) {
  return CompareSchoolNames(a, b) < 0;
}

bool SchoolNamesEqual(std::string_view a, std::string_view b) {
  return CompareSchoolNames(a, b) == 0;
}

void SortSchoolList(std::vector<std::string>& schools) {
  std::stable_sort(schools.begin(), schools.end(),
                   [](const std::string& a, const std::string& b) {
                     return SchoolNameLess(a, b);
                   });
  // After the stable sort, names that compare equal sit next to each other in their input order,
  // so unique keeps the first spelling.
  schools.erase(std::unique(schools.begin(), schools.end(),
                            [](const std::string& a, const std::string& b) {
                              return SchoolNamesEqual(a, b);
                            }),
                schools.end());
}

DirectoryLists SplitDirectory(const std::vector<std::string>& lines) {
  DirectoryLists lists;
  bool after_marker = false;
  bool skip_next = false;
  bool header_taken = false;
  for (const std::string& line : lines) {
    if (line == kDirectoryMarker) {
      after_marker = true;
      skip_next = true;
      continue;
    }
    if (skip_next) {
      skip_next = false;
      // Only the line after the first marker becomes the member list header; the lines after later
      // markers are dropped.
      if (!header_taken) lists.member_list_header = line;
      header_taken = true;
      continue;
    }
    (after_marker ? lists.member_list : lists.school_list).push_back(line);
  }
  SortSchoolList(lists.school_list);
  return lists;
}

}  // namespace billora
