#pragma once
// CR LF line handling of the program's texts.

#include <string>
#include <string_view>
#include <vector>

namespace billora {

inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr unsigned char kPilcrow = 182;       // "¶" in CP1250
inline constexpr unsigned char kEllipsisChar = 133;  // "…" in CP1250

// Any mix of CR LF, lone LF and lone CR becomes CR LF.
std::string NormalizeLineEnds(std::string_view text);

// Paragraphs of a CR LF text (a trailing CR LF gives a last empty paragraph,
// as an editor shows it).
std::vector<std::string> SplitParagraphs(std::string_view text);

std::string JoinCrLf(const std::vector<std::string>& lines);

}  // namespace billora
