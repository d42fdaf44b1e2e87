#pragma once
// Distributing the directory package over the school and the member list.

#include <string>
#include <string_view>
#include <vector>

#include "engine/online/online_settings.h"

namespace billora {

inline constexpr std::string_view kDirectoryMarker = "***";

// Lines before the first "***" are schools, all later lines members; every
// "***" line and the line right after each one are skipped. The schools
// come out sorted case-insensitively, each once.
DirectoryLists SplitDirectory(const std::vector<std::string>& lines);

// Case-insensitive order of CP1250 texts, accented vowels next to their
// plain ones (a á, e é, i í, o ó, then ö ő, u ú, then ü ű).
bool SchoolNameLess(std::string_view a, std::string_view b);
bool SchoolNamesEqual(std::string_view a, std::string_view b);

// Sorts and drops repeats that differ only in case; the first of them stays.
void SortSchoolList(std::vector<std::string>& schools);

}  // namespace billora
