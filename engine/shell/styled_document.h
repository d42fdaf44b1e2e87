#pragma once
// A rich-text document as the program keeps it: paragraphs of runs, each run
// one character format. Texts are CP1250; the RTF reader and writer turn it
// into files, the desktop program into its editor's document.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace billora {

struct RgbColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

inline constexpr RgbColor kBlack{0, 0, 0};
inline constexpr RgbColor kRed{255, 0, 0};
inline constexpr RgbColor kGreen{0, 128, 0};
inline constexpr RgbColor kBlue{0, 0, 255};

inline constexpr char kProgramFont[] = "Courier New";
inline constexpr char kSymbolFont[] = "Symbol";

struct CharFormat {
  std::string font = kProgramFont;
  int half_points = 20;  // font size in half points (RTF \fs): 20 = 10 pt
  RgbColor color = kBlack;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

struct TextRun {
  std::string text;  // CP1250; no CR or LF (a TAB may stand in it)
  CharFormat format;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

enum class Alignment { kLeft, kCenter, kRight, kJustify };

struct ParagraphFormat {
  int left_indent = 0;   // twips
  int right_indent = 0;  // twips
  int first_indent = 0;  // twips, relative to the left indent
  Alignment alignment = Alignment::kLeft;
  friend bool operator==(const ParagraphFormat&,
                         const ParagraphFormat&) = default;
};

struct Paragraph {
  std::vector<TextRun> runs;
  ParagraphFormat format;
  friend bool operator==(const Paragraph&, const Paragraph&) = default;
};

// Paper A4 with these margins, in twips (1 cm = 567 twips).
struct PageSetup {
  int left = 1418, right = 1418, top = 1418, bottom = 1418;
  friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

struct StyledDocument {
  std::vector<Paragraph> paragraphs;
  // Page-header lines, when the document has a page header.
  std::vector<std::string> page_header;
  // Set for documents laid out for printing: the RTF then states the A4
  // paper (\paperw11906\paperh16838) and the four margins.
  std::optional<PageSetup> page;
  friend bool operator==(const StyledDocument&,
                         const StyledDocument&) = default;
};

}  // namespace billora

// Helpers over the model. Their texts are CP1250 like the model's.

namespace billora {

// A "*" mark as the evaluation document shows it: this character of the
// Symbol font.
inline constexpr unsigned char kSymbolFontStar = 214;

// Centimetres as whole twips, rounded.
int CentimetresToTwips(double cm);

// Text of one paragraph, its runs joined.
std::string ParagraphText(const Paragraph& paragraph);

// The paragraphs' texts joined by CR LF (no CR LF after the last one); page
// header lines are not part of it.
std::string PlainText(const StyledDocument& document);

// As PlainText, with the Symbol font's star (kSymbolFontStar in a run of
// kSymbolFont) read back as "*": the text the program wrote before it
// painted the marks.
std::string PlainTextWithStars(const StyledDocument& document);

// Appends `text` in `format`, growing the last run when it has the same
// format. A paragraph's only empty run (the format of an empty paragraph) is
// taken over rather than kept beside the new text.
void AppendText(Paragraph& paragraph, std::string_view text,
                const CharFormat& format);

// One paragraph per line of `text` (CR LF, lone CR or lone LF), each a single
// run in `format`; an empty line keeps `format` as one empty run. An empty
// text is one empty paragraph, as an empty editor shows it.
StyledDocument DocumentFromText(std::string_view text,
                                const CharFormat& format);

}  // namespace billora
