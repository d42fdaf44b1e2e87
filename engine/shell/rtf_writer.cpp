/*
 * Writes a StyledDocument as RTF in CP1250, and can afterwards put a PNG picture into such text.
 * RtfBuilder first numbers every font and colour the runs use, so that the tables can come before
 * the text. Build then emits the prolog, the tables, the page setup, the page header and the
 * paragraphs, in that order. While writing, it tracks the character format in force and whether
 * the output ends in a control word. Each run therefore states only its changes, and text gets a
 * separating space only when it needs one.
 */
#include "engine/shell/rtf_writer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace billora {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kCharset1250 = 238;
constexpr int kSymbolCharset = 2;
constexpr int kDefaultCharset = 1;

// \plain sets this size; the writer states every other one.
constexpr int kPlainHalfPoints = 24;

// Example: byte 0xE1 becomes \'e1 and "{" becomes \{. The \tab carries its own space so that
// following letters cannot join the word. Bytes below 32 are dropped, as the reader drops them.
void AppendEscaped(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += ch;
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c < 32) {
      continue;
    } else if (c > 127) {
      out += "\\'";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
}

// A line of nothing but dropped bytes would come back as no header at all.
bool HasWrittenText(const std::string& line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    return c == '\t' || static_cast<unsigned char>(c) >= 32;
  });
}

// Packs the three components into one key; for example (255, 0, 16) gives 0xFF0010. Colours whose
// components lie in 0..255 get distinct keys.
std::uint32_t ColorKey(const RgbColor& color) {
  return (std::uint32_t{color.red} << 16) | (std::uint32_t{color.green} << 8) |
         color.blue;
}

class RtfBuilder {
 public:
  // The program font and the symbol font are registered first. This makes the program font number
  // 0, as \deff0 and font_ expect, whatever fonts the runs use.
  explicit RtfBuilder(const StyledDocument& document) : document_(document) {
    AddFont(kProgramFont);
    AddFont(kSymbolFont);
    for (const Paragraph& paragraph : document.paragraphs) {
      for (const TextRun& run : paragraph.runs) {
        AddFont(run.format.font);
        AddColor(run.format.color);
      }
    }
  }

  std::string Build() {
    out_ = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1038";
    WriteFontTable();
    WriteColorTable();
    WritePageSetup();
    WriteHeader();
    // \plain puts the character format into the state the tracked fields start from, so the first
    // run writes only what differs from it.
    Word("\\plain");
    for (const Paragraph& paragraph : document_.paragraphs)
      WriteParagraph(paragraph);
    out_ += "}";
    out_ += kLineEnd;
    return std::move(out_);
  }

 private:
  // The candidate number is the next free index. emplace keeps the first number for a repeated
  // name and pushes only new names, so fonts_[n] is always font n.
  void AddFont(const std::string& name) {
    const int number = static_cast<int>(fonts_.size());
    if (font_numbers_.emplace(name, number).second) fonts_.push_back(name);
  }

  // The +1 leaves number 0 to the automatic colour, so colors_[k - 1] is written as entry k.
  void AddColor(const RgbColor& color) {
    const int number = static_cast<int>(colors_.size()) + 1;
    if (color_numbers_.emplace(ColorKey(color), number).second) {
      colors_.push_back(color);
    }
  }

  void WriteFontTable() {
    out_ += "{\\fonttbl";
    for (size_t i = 0; i < fonts_.size(); ++i) {
      const bool symbol = fonts_[i] == kSymbolFont;
      // A reader takes "<font> CE" in the Central European set for the font
      // itself; such a name keeps its suffix in the document's set.
      const int charset = symbol                       ? kSymbolCharset
                          : fonts_[i].ends_with(" CE") ? kDefaultCharset
                                                       : kCharset1250;
      // Example: "Arial CE" is written with charset 1, so a reader that strips " CE" only under
      // charset 238 keeps the whole name. The symbol font is marked \ftech with charset 2.
      out_ += "{\\f" + std::to_string(i) + (symbol ? "\\ftech" : "\\fnil") +
              "\\fcharset" + std::to_string(charset) + " ";
      AppendEscaped(fonts_[i], out_);
      out_ += ";}";
    }
    out_ += "}";
    out_ += kLineEnd;
  }

  // Entry 0 stays empty (the automatic colour, read as black).
  void WriteColorTable() {
    out_ += "{\\colortbl ;";
    for (const RgbColor& color : colors_) {
      out_ += "\\red" + std::to_string(color.red) + "\\green" +
              std::to_string(color.green) + "\\blue" +
              std::to_string(color.blue) + ";";
    }
    out_ += "}";
    out_ += kLineEnd;
  }

  // Only documents laid out for printing carry it; others stay as before.
  void WritePageSetup() {
    if (!document_.page) return;
    const PageSetup& page = *document_.page;
    out_ += "\\paperw11906\\paperh16838\\margl" + std::to_string(page.left) +
            "\\margr" + std::to_string(page.right) + "\\margt" +
            std::to_string(page.top) + "\\margb" + std::to_string(page.bottom);
    out_ += kLineEnd;
  }

  void WriteHeader() {
    const auto& lines = document_.page_header;
    if (std::none_of(lines.begin(), lines.end(), HasWrittenText)) return;
    // \f0\fs20 sets the program font at 10 points. Each line becomes one paragraph, empty lines
    // included, so the lines come back one per paragraph.
    out_ += "{\\header \\pard\\plain\\f0\\fs20 ";
    for (const std::string& line : lines) {
      AppendEscaped(line, out_);
      out_ += "\\par";
      out_ += kLineEnd;
    }
    out_ += "}";
    out_ += kLineEnd;
  }

  void WriteParagraph(const Paragraph& paragraph) {
    const ParagraphFormat& format = paragraph.format;
    // \pard resets the paragraph format, so only non-zero indents and a non-left alignment need
    // writing. It leaves the character format alone, so the tracked state carries across
    // paragraphs.
    Word("\\pard");
    if (format.left_indent != 0)
      Word("\\li" + std::to_string(format.left_indent));
    if (format.right_indent != 0)
      Word("\\ri" + std::to_string(format.right_indent));
    if (format.first_indent != 0)
      Word("\\fi" + std::to_string(format.first_indent));
    switch (format.alignment) {
      case Alignment::kLeft:
        break;
      case Alignment::kCenter:
        Word("\\qc");
        break;
      case Alignment::kRight:
        Word("\\qr");
        break;
      case Alignment::kJustify:
        Word("\\qj");
        break;
    }
    // A run with empty text still writes its format change, so an empty paragraph keeps its format
    // for the reader.
    for (const TextRun& run : paragraph.runs) {
      WriteFormatChange(run.format);
      Text(run.text);
    }
    Word("\\par");
    out_ += kLineEnd;
    delimited_ = true;
  }

  // Only what differs from the format in force, so that the file reads like
  // one an editor writes.
  void WriteFormatChange(const CharFormat& format) {
    // at() cannot miss here: the constructor registered every run's font and colour.
    const int font = font_numbers_.at(format.font);
    if (font != font_) Word("\\f" + std::to_string(font));
    if (format.half_points != half_points_)
      Word("\\fs" + std::to_string(format.half_points));
    const int color = color_numbers_.at(ColorKey(format.color));
    if (color != color_) Word("\\cf" + std::to_string(color));
    if (format.bold != bold_) Word(format.bold ? "\\b" : "\\b0");
    if (format.italic != italic_) Word(format.italic ? "\\i" : "\\i0");
    if (format.underline != underline_)
      Word(format.underline ? "\\ul" : "\\ulnone");
    font_ = font;
    half_points_ = format.half_points;
    color_ = color;
    bold_ = format.bold;
    italic_ = format.italic;
    underline_ = format.underline;
  }

  void Word(std::string_view word) {
    out_ += word;
    delimited_ = false;
  }

  // A space ends the control word before text, which could otherwise run on
  // as its letters or digits.
  void Text(std::string_view text) {
    // Escaping comes first so that text which escapes to nothing adds no space. Example: after \b
    // the text "bold" is written as "\b bold", not "\bbold".
    std::string escaped;
    AppendEscaped(text, escaped);
    if (escaped.empty()) return;
    if (!delimited_) out_ += ' ';
    out_ += escaped;
    delimited_ = true;
  }

  const StyledDocument& document_;
  // Fonts and colours in the order of first use; colour 0 is the automatic one.
  std::vector<std::string> fonts_;
  std::unordered_map<std::string, int> font_numbers_;
  std::vector<RgbColor> colors_;
  std::unordered_map<std::uint32_t, int> color_numbers_;
  std::string out_;
  // The character format in force, as \plain leaves it at first.
  int font_ = 0;
  int half_points_ = kPlainHalfPoints;
  int color_ = 0;
  bool bold_ = false;
  bool italic_ = false;
  bool underline_ = false;
  bool delimited_ = true;  // the output does not end in a control word
};

}  // namespace

std::string WriteRtf(const StyledDocument& document) {
  return RtfBuilder(document).Build();
}

// The picture goes before the last '}', which is the document's closing brace; text with no '}'
// comes back unchanged. The data is written as hex, 32 bytes per line, each line after a CR LF;
// for example, 70 bytes give lines of 32, 32 and 6 bytes. The leading \pard and closing \par make
// the picture a paragraph of its own.
std::string WithPictureAtEnd(std::string rtf, const RtfPicture& picture) {
  const std::size_t close = rtf.rfind('}');
  if (close == std::string::npos) return rtf;
  constexpr char kHex[] = "0123456789abcdef";
  constexpr std::size_t kBytesPerLine = 32;
  std::string group = "\\pard{\\pict\\pngblip\\picw" +
                      std::to_string(picture.width_px) + "\\pich" +
                      std::to_string(picture.height_px) + "\\picwgoal" +
                      std::to_string(picture.width_twips) + "\\pichgoal" +
                      std::to_string(picture.height_twips);
  for (std::size_t i = 0; i < picture.png.size(); ++i) {
    if (i % kBytesPerLine == 0) group += kLineEnd;
    const auto byte = static_cast<unsigned char>(picture.png[i]);
    group += kHex[byte >> 4];
    group += kHex[byte & 0x0F];
  }
  group += "}\\par";
  group += kLineEnd;
  rtf.insert(close, group);
  return rtf;
}

}  // namespace billora
