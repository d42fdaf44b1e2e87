/*
 * Builds the font and colour tables as the reader passes their pieces in, then turns a file's
 * character state into a CharFormat. A font entry gathers in the pending fields until EndFont
 * stores it under its number, and BeginFont first closes any entry still open. Colours are
 * appended in file order, so a colour number is an index into colors_.
 */
#include "engine/shell/rtf_tables.h"

#include <string>
#include <string_view>
#include <utility>

#include "engine/shell/rtf_code_page.h"

namespace billora {
namespace {

constexpr int kCentralEuropeanCharset = 238;
constexpr int kDefaultCharset = 1;

// "Wingdings" is matched as a prefix, so numbered variants of it count as symbol fonts too.
bool IsSymbolFontName(std::string_view name) {
  return name == kSymbolFont || name.starts_with("Wingdings") ||
         name == "Webdings";
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

void RtfTables::BeginFont(int number) {
  EndFont();
  pending_number_ = number;
}

void RtfTables::AddFontNameByte(char c) {
  if (c == ';') return EndFont();
  if (static_cast<unsigned char>(c) >= 32) pending_name_ += c;
}

// Example: \fcharset238 with the name "Arial CE" is stored as "Arial". A positive \cpg overrides
// the set's code page, and a repeated font number replaces the earlier entry. Without a pending
// number the fields are only cleared.
void RtfTables::EndFont() {
  if (pending_number_) {
    std::string_view name = Trim(pending_name_);
    const int charset = pending_charset_.value_or(kDefaultCharset);
    // Windows names a font's Central European set "<font> CE".
    if (charset == kCentralEuropeanCharset && name.ends_with(" CE"))
      name.remove_suffix(3);
    Font font{std::string(name), CharsetCodePage(charset)};
    if (pending_code_page_ && *pending_code_page_ > 0)
      font.code_page = *pending_code_page_;
    // Whatever set a file declares for it, a symbol font's bytes are glyphs.
    if (IsSymbolFontName(font.name)) font.code_page = kSymbolCodePage;
    fonts_[*pending_number_] = std::move(font);
  }
  pending_number_.reset();
  pending_charset_.reset();
  pending_code_page_.reset();
  pending_name_.clear();
}

void RtfTables::EndColor() {
  colors_.push_back(pending_color_);
  pending_color_ = RgbColor{};
}

// The default-font number maps to the \deff font, and a number the table lacks falls back to it.
// The result is nullptr when that font is missing too.
const RtfTables::Font* RtfTables::FindFont(int number) const {
  auto found = fonts_.find(number == kRtfDefaultFont ? default_font_ : number);
  if (found == fonts_.end()) found = fonts_.find(default_font_);
  return found == fonts_.end() ? nullptr : &found->second;
}

CharFormat RtfTables::Resolve(const RtfCharState& chars) const {
  CharFormat format;
  const Font* font = FindFont(chars.font);
  if (font != nullptr && !font->name.empty()) format.font = font->name;
  format.half_points = chars.half_points;
  if (chars.color >= 0 && chars.color < static_cast<int>(colors_.size())) {
    format.color = colors_[chars.color];
  }
  format.bold = chars.bold;
  format.italic = chars.italic;
  format.underline = chars.underline;
  return format;
}

int RtfTables::FontCodePage(int number) const {
  const Font* font = FindFont(number);
  return font == nullptr ? 0 : font->code_page;
}

}  // namespace billora
