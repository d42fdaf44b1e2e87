#pragma once
// The character and word statistics a teacher appends below a document:
// keystrokes, enters, lines and syllables, a frequency table of the
// characters by group with their CP1250 codes, and a frequency list of the
// words. Texts are CP1250.

#include <optional>
#include <string>
#include <vector>

namespace billora {

// Removes "Nem a Billoraban készült" and the two characters before it, when
// present.
std::string RemoveForeignMark(std::string text);

// The 1-based line where the text starts after a header, or nullopt when
// the document has no header: the first line that is empty or a single
// space and is followed by a non-empty line ends the header, unless that
// puts the start beyond line 15 or on one of the last two lines.
std::optional<int> StatisticsTextStart(const std::vector<std::string>& lines);

inline constexpr char kStatisticsHeaderQuestion[] =
    "A statisztika a fejl\xE9"
    "c adatait is\r\ntartalmazni fogja.\r\n\r\nFolytatja?";

struct StatisticsInput {
  // The whole editor text (CR LF between lines; "¶" = 0xB6 may stand in it).
  std::string text;
  // The editor's display lines (lines count, syllables).
  std::vector<std::string> display_lines;
  // The lines as loaded (the words are taken from them).
  std::vector<std::string> work_lines;
  // Shown after "Fájl:        ".
  std::string file_name;
};

// The report appended at the end of the editor text: starts with CR LF and
// 61 "=", lines joined by CR LF.
std::string CharacterStatisticsReport(const StatisticsInput& input);

}  // namespace billora
