#include "server/lib/pages/board_text.h"

#include <array>
#include <utility>

namespace billora {
namespace {

// Format (Cf) characters and other code points that render as nothing.
constexpr std::array<std::pair<char32_t, char32_t>, 26> kHiddenRanges = {{
    {0x00AD, 0x00AD},    // soft hyphen
    {0x034F, 0x034F},    // combining grapheme joiner
    {0x0600, 0x0605},    // Arabic number signs
    {0x061C, 0x061C},    // Arabic letter mark
    {0x06DD, 0x06DD},    // Arabic end of ayah
    {0x070F, 0x070F},    // Syriac abbreviation mark
    {0x0890, 0x0891},    // Arabic pound and piastre marks above
    {0x08E2, 0x08E2},    // Arabic disputed end of ayah
    {0x115F, 0x1160},    // Hangul fillers
    {0x17B4, 0x17B5},    // Khmer inherent vowels
    {0x180B, 0x180F},    // Mongolian variation selectors and vowel separator
    {0x200B, 0x200F},    // zero-width space, joiners, LRM, RLM
    {0x202A, 0x202E},    // bidi embeddings and overrides
    {0x2060, 0x206F},    // word joiner, invisible operators, isolates
    {0x3164, 0x3164},    // Hangul filler
    {0xFE00, 0xFE0F},    // variation selectors
    {0xFEFF, 0xFEFF},    // zero-width no-break space
    {0xFFA0, 0xFFA0},    // halfwidth Hangul filler
    {0xFFF0, 0xFFFB},    // interlinear annotation controls
    {0xFFFE, 0xFFFF},    // noncharacters
    {0x110BD, 0x110BD},  // Kaithi number sign
    {0x110CD, 0x110CD},  // Kaithi number sign above
    {0x13430, 0x1343F},  // Egyptian hieroglyph format controls
    {0x1BCA0, 0x1BCA3},  // shorthand format controls
    {0x1D173, 0x1D17A},  // musical symbol format controls
    {0xE0000, 0xE0FFF},  // tags, variation selectors supplement
}};

bool BecomesSpace(char32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code point at `text[i]` and its length in bytes; length 1 and
// U+FFFD for a byte that does not start a valid, shortest sequence.
std::pair<char32_t, std::size_t> Decode(std::string_view text, std::size_t i) {
  constexpr std::pair<char32_t, std::size_t> kInvalid{0xFFFD, 1};
  const auto byte = [&](std::size_t k) {
    return static_cast<unsigned char>(text[k]);
  };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  } else {
    return kInvalid;
  }
  if (i + length > text.size()) return kInvalid;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return kInvalid;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    return kInvalid;
  }
  return {c, length};
}

}  // namespace

bool IsHiddenOnBoards(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;  // C0, DEL, C1
  if (c == 0x2028 || c == 0x2029) return true;
  for (const auto& [first, last] : kHiddenRanges) {
    if (c < first) return false;
    if (c <= last) return true;
  }
  return false;
}

std::string BoardText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto [c, length] = Decode(utf8, i);
    if (BecomesSpace(c)) {
      out += ' ';
    } else if (!IsHiddenOnBoards(c)) {
      if (length == 1 && c == 0xFFFD) {
        AppendUtf8(out, c);
      } else {
        out.append(utf8.substr(i, length));
      }
    }
    i += length;
  }
  return out;
}

std::string CutToCharacters(std::string_view utf8, std::size_t max_characters) {
  std::size_t end = 0;
  for (std::size_t count = 0; end < utf8.size() && count < max_characters;
       ++count) {
    end += Decode(utf8, end).second;
  }
  return std::string(utf8.substr(0, end));
}

std::string BoardCellText(std::string_view utf8) {
  // Cut first, with room for what the cleaning drops, so that a huge text
  // is never cleaned whole.
  return CutToCharacters(BoardText(CutToCharacters(utf8, 4 * kBoardTextLength)),
                         kBoardTextLength);
}

}  // namespace billora
