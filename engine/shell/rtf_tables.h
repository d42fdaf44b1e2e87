#pragma once
// The font and colour tables of an RTF file, filled as the reader meets
// them, and what a character state stands for with them.

#include <climits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/shell/styled_document.h"

namespace billora {

// Font number that stands for the document's default font (\deffN).
inline constexpr int kRtfDefaultFont = INT_MIN;
// Size after \plain: 12 points.
inline constexpr int kRtfDefaultHalfPoints = 24;

// Character format as the file states it: numbers into its tables.
struct RtfCharState {
  int font = kRtfDefaultFont;
  int half_points = kRtfDefaultHalfPoints;
  int color = 0;  // entries the table lacks: black
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool hidden = false;
  friend bool operator==(const RtfCharState&, const RtfCharState&) = default;
};

class RtfTables {
 public:
  void SetDefaultFont(int number) { default_font_ = number; }

  // A font entry: \fN starts it, \fcharsetM and \cpgK describe it, the name
  // follows and ";" (or the next \fN, or the end of the table) ends it.
  void BeginFont(int number);
  void SetFontCharset(int charset) { pending_charset_ = charset; }
  void SetFontCodePage(int code_page) { pending_code_page_ = code_page; }
  void AddFontNameByte(char c);
  void EndFont();

  // A colour entry: components, then ";". An entry without components is the
  // automatic colour, read as black.
  RgbColor& PendingColor() { return pending_color_; }
  void EndColor();

  CharFormat Resolve(const RtfCharState& chars) const;
  // Code page of text in `font` (kSymbolCodePage for a symbol font); 0 when
  // the font leaves it to the document.
  int FontCodePage(int font) const;

 private:
  struct Font {
    std::string name;
    int code_page = 0;
  };
  const Font* FindFont(int number) const;

  std::unordered_map<int, Font> fonts_;
  int default_font_ = 0;
  std::optional<int> pending_number_;
  std::optional<int> pending_charset_;
  std::optional<int> pending_code_page_;
  std::string pending_name_;
  std::vector<RgbColor> colors_;
  RgbColor pending_color_;
};

}  // namespace billora
