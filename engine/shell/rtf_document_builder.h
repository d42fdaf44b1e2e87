#pragma once
// What the RTF reader collects: the body's paragraphs, built from text in
// the character state the file's groups set, and the page-header lines.

#include <climits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shell/styled_document.h"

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

class RtfBodyBuilder {
 public:
  void SetDefaultFont(int number) { default_font_ = number; }
  void SetFontName(int number, std::string name) { font_names_[number] = std::move(name); }
  void AddColor(RgbColor color) { colors_.push_back(color); }

  // CP1250 text; bytes below 32 other than TAB are dropped.
  void AddText(std::string_view text, const RtfCharState& chars);
  // An empty paragraph keeps `chars` as one empty run.
  void EndParagraph(const RtfCharState& chars, const ParagraphFormat& format);
  // Ends the document: text after the last paragraph end is one more paragraph.
  void Finish(const ParagraphFormat& format);

  std::vector<Paragraph> TakeParagraphs() { return std::move(paragraphs_); }

 private:
  CharFormat Resolve(const RtfCharState& chars) const;
  void Flush();

  std::vector<Paragraph> paragraphs_;
  Paragraph current_;
  // Text not yet in a run, all in `pending_chars_`: a file sets its formats
  // much more often than it changes them.
  std::string pending_;
  RtfCharState pending_chars_;
  std::unordered_map<int, std::string> font_names_;
  std::vector<RgbColor> colors_;
  int default_font_ = 0;
};

class RtfHeaderBuilder {
 public:
  void AddText(std::string_view text);
  void EndParagraph();
  // Text after the last paragraph end is one more line.
  void Finish();
  bool HasText() const { return has_text_; }
  std::vector<std::string> TakeLines() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
  std::string line_;
  bool has_text_ = false;
};

}  // namespace billora
