#pragma once
// Where the text of a chosen document begins and which closing lines are
// left out, as the teacher's annotation tools see a document.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace billora {

// The mark the program puts at the end of a document it did not write.
inline constexpr char kForeignMark[] = "Nem a Billoraban k\xE9sz\xFClt";

// An empty line or a single space.
bool IsBlankLine(std::string_view line);

// A text start (0-based) that lies beyond line 15 or on one of the last two
// lines: the document is then taken as having no header.
bool IsTextStartTooFar(std::size_t start, std::size_t line_count);

// The 0-based index of the line after the first blank line that is followed
// by a non-empty line, or nullopt when there is none or that line lies beyond
// line 15 or is one of the last two lines.
std::optional<std::size_t> LineAfterHeader(
    const std::vector<std::string>& lines);

// Drops the last two lines when the last is the foreign mark, then a last
// line that is blank.
void DropClosingLines(std::vector<std::string>& lines);

// The left margin of a printed annotation, in cm: narrower for long lines so
// that the figures still fit beside them.
double AnnotationLeftMarginCm(int longest_line);

}  // namespace billora
