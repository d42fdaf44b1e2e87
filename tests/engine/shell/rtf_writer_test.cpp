/*
 * Checks WriteRtf byte for byte and WithPictureAtEnd, building StyledDocuments through
 * DocumentFromText and AppendText. Most tests compare only the body, cut out by Body, so that the
 * font and colour tables need not be repeated each time. The expected strings show the writer's
 * rules: formatting is written only when it changes, bytes above 127 and RTF special characters
 * are escaped, and fonts and colours are numbered in order of first use after fixed leading
 * entries.
 */
#include "engine/shell/rtf_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Builds a document of one paragraph holding a single run of the given text and format.
StyledDocument OneRun(const std::string& text,
                      const CharFormat& format = CharFormat{}) {
  StyledDocument document;
  document.paragraphs.resize(1);
  AppendText(document.paragraphs[0], text, format);
  return document;
}

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// The body after the tables (and the page header, if any).
std::string Body(const std::string& rtf) {
  // The header group writes its controls as "\pard\plain", so this search skips past it and stops
  // at the first body paragraph; an empty result means there is no body.
  const size_t start = rtf.find("\\plain\\pard");
  return start == std::string::npos ? "" : rtf.substr(start);
}

TEST(RtfWriter, SmallDocumentIsWrittenExactly) {
  // The trailing line break gives a second, empty paragraph. Before it the writer switches back to
  // colour 1 and turns bold off, even though that paragraph has no text.
  StyledDocument document = DocumentFromText("Egy\r\n", CharFormat{});
  CharFormat bold_red;
  bold_red.bold = true;
  bold_red.color = kRed;
  AppendText(document.paragraphs[0], " k\xE9t", bold_red);
  document.paragraphs[1].format.alignment = Alignment::kCenter;
  EXPECT_EQ(WriteRtf(document),
            "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1038"
            "{\\fonttbl{\\f0\\fnil\\fcharset238 Courier "
            "New;}{\\f1\\ftech\\fcharset2 Symbol;}}\r\n"
            "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
            "\\plain\\pard\\fs20\\cf1 Egy\\cf2\\b  k\\'e9t\\par\r\n"
            "\\pard\\qc\\cf1\\b0\\par\r\n"
            "}\r\n");
}

TEST(RtfWriter, TextIsEscapedAndStaysSevenBit) {
  struct Case {
    std::string text;
    std::string written;
  };
  // Bytes from 128 up come out as lowercase hex escapes, and control bytes below 32 are dropped. A
  // literal "\par" in the text is escaped, so it is not read as a paragraph break.
  const Case cases[] = {
      {"a\\b", "a\\\\b"},
      {"{x}", "\\{x\\}"},
      {"a\tb", "a\\tab b"},
      {"\xF5\xFB\xD5\xDB", "\\'f5\\'fb\\'d5\\'db"},
      {"\x80\xFF", "\\'80\\'ff"},
      {"a\x01\x1F"
       "b",
       "ab"},  // no RTF text for control bytes
      {"\\par", "\\\\par"},
  };
  for (const Case& c : cases) {
    const std::string rtf = WriteRtf(OneRun(c.text));
    EXPECT_EQ(Body(rtf),
              "\\plain\\pard\\fs20\\cf1 " + c.written + "\\par\r\n}\r\n")
        << c.text;
    // Each byte of the whole file, tables included, is checked, not just the body.
    for (unsigned char byte : rtf) EXPECT_LT(byte, 128) << c.text;
  }
}

TEST(RtfWriter,
     FontTableStartsWithTheProgramFontAndSymbolThenTheOthersInOrder) {
  CharFormat arial;
  arial.font = "Arial";
  CharFormat times;
  times.font = "Times New Roman";
  CharFormat symbol;
  symbol.font = kSymbolFont;
  // Times is used first, so it gets f2 and Arial gets f3. The Symbol run reuses the fixed f1
  // rather than adding a new entry.
  StyledDocument document = OneRun("a", times);
  AppendText(document.paragraphs[0], "b", arial);
  AppendText(document.paragraphs[0], "\xD6", symbol);
  AppendText(document.paragraphs[0], "c", times);
  const std::string rtf = WriteRtf(document);
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil\\fcharset238 Courier New;}"
                     "{\\f1\\ftech\\fcharset2 Symbol;}"
                     "{\\f2\\fnil\\fcharset238 Times New Roman;}"
                     "{\\f3\\fnil\\fcharset238 Arial;}}"),
            std::string::npos)
      << rtf;
  // The first run names its font because it differs from the default f0; each later run writes
  // only the controls that change.
  EXPECT_NE(Body(rtf).find("\\f2\\fs20\\cf1 a\\f3 b\\f1 \\'d6\\f2 c\\par"),
            std::string::npos)
      << rtf;
}

TEST(RtfWriter, EveryFormatChangeIsWrittenBothWays) {
  CharFormat all;
  all.font = kSymbolFont;
  all.half_points = 28;
  all.color = kGreen;
  all.bold = true;
  all.italic = true;
  all.underline = true;
  StyledDocument document = OneRun("x", CharFormat{});
  AppendText(document.paragraphs[0], "y", all);
  AppendText(document.paragraphs[0], "z", CharFormat{});
  EXPECT_EQ(Body(WriteRtf(document)),
            "\\plain\\pard\\fs20\\cf1 x\\f1\\fs28\\cf2\\b\\i\\ul y"
            "\\f0\\fs20\\cf1\\b0\\i0\\ulnone z\\par\r\n}\r\n");
}

TEST(RtfWriter, ParagraphFormatsAreWrittenAfterPard) {
  StyledDocument document = DocumentFromText("a\r\nb\r\nc", CharFormat{});
  document.paragraphs[0].format = {.left_indent = 567,
                                   .right_indent = 1134,
                                   .first_indent = -283,
                                   .alignment = Alignment::kJustify};
  document.paragraphs[1].format.alignment = Alignment::kRight;
  const std::string body = Body(WriteRtf(document));
  // Character state carries across \pard, so later paragraphs repeat no \fs20\cf1. \pard resets
  // the indents, so they appear only in the first paragraph, and left alignment writes no control
  // at all.
  EXPECT_EQ(body,
            "\\plain\\pard\\li567\\ri1134\\fi-283\\qj\\fs20\\cf1 a\\par\r\n"
            "\\pard\\qr b\\par\r\n"
            "\\pard c\\par\r\n}\r\n");
}

TEST(RtfWriter, PageHeaderLinesGoIntoAHeaderGroup) {
  StyledDocument document = DocumentFromText("x", CharFormat{});
  document.page_header = {"Kiss P\xE9ter", "", "Isk:_{A}"};
  // Each header line ends in \par, an empty line gives a bare \par, and braces are escaped as in
  // body text.
  EXPECT_NE(WriteRtf(document).find(
                "{\\header \\pard\\plain\\f0\\fs20 Kiss P\\'e9ter\\par\r\n"
                "\\par\r\n"
                "Isk:_\\{A\\}\\par\r\n}\r\n\\plain\\pard"),
            std::string::npos);
}

TEST(RtfWriter, HeaderWithoutTextIsLeftOut) {
  // Control bytes are dropped, so a line holding only control bytes counts as empty. With no
  // printable text at all, no header group is written.
  for (const auto& lines :
       {std::vector<std::string>{}, std::vector<std::string>{""},
        std::vector<std::string>{"", "\x01"}}) {
    StyledDocument document = DocumentFromText("x", CharFormat{});
    document.page_header = lines;
    EXPECT_EQ(WriteRtf(document).find("\\header"), std::string::npos);
  }
}

TEST(RtfWriter, EmptyDocumentIsStillAnRtfFile) {
  const std::string rtf = WriteRtf(StyledDocument{});
  EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg1250\\deff0"));
  // With no paragraphs, the body is just the \plain before the closing brace.
  EXPECT_TRUE(rtf.ends_with("\\plain}\r\n"));
}

TEST(RtfWriter, ThousandsOfColoursAndFontsAreNumberedInOnePass) {
  StyledDocument document;
  document.paragraphs.resize(1);
  for (int i = 0; i < 100000; ++i) {
    CharFormat format;
    format.color = RgbColor{static_cast<std::uint8_t>(i >> 16),
                            static_cast<std::uint8_t>(i >> 8),
                            static_cast<std::uint8_t>(i)};
    format.font = "F" + std::to_string(i);
    AppendText(document.paragraphs[0], "x", format);
  }
  const std::string rtf = WriteRtf(document);
  // f0 and f1 are fixed, so the i-th extra font gets index i + 2, and i = 99999 gives f100001.
  EXPECT_NE(rtf.find("{\\f100001\\fnil\\fcharset238 F99999;}}"),
            std::string::npos);
  // i = 99999 is 0x01869F, which splits into red 1, green 134 and blue 159.
  EXPECT_NE(rtf.find("\\red1\\green134\\blue159;}"), std::string::npos);
  // i = 0 is black, which already has index 1, so colours 1 to 99999 get indices 2 to 100000, and
  // the last run uses cf100000.
  EXPECT_NE(rtf.find("\\f100001\\cf100000 x\\par"), std::string::npos);
}

TEST(RtfWriter, TheSameDocumentGivesTheSameBytes) {
  StyledDocument document =
      DocumentFromText(Utf8ToCp1250("Árvíz\r\ntűrő"), CharFormat{});
  CharFormat blue;
  blue.color = kBlue;
  AppendText(document.paragraphs[1], "!", blue);
  const std::string first = WriteRtf(document);
  // A copy and a second call on the same object must give identical bytes.
  EXPECT_EQ(WriteRtf(StyledDocument(document)), first);
  EXPECT_EQ(WriteRtf(document), first);
}

// The picture stands in a paragraph of its own after the text, inside the
// document's group, every byte as two hexadecimal digits (a byte above 127
// too, which a signed shift would garble).
TEST(RtfWriter, PictureGoesAfterTheLastParagraph) {
  RtfPicture picture;
  picture.png = std::string("\x89PNG\x00\xFF", 6) + std::string(30, 'A');
  picture.width_px = 640;
  picture.height_px = 320;
  picture.width_twips = 9638;
  picture.height_twips = 4819;
  const std::string rtf = WriteRtf(DocumentFromText("Egy", CharFormat{}));
  const std::string with_picture = WithPictureAtEnd(rtf, picture);
  // The picture is spliced in just before the final three bytes "}\r\n" that close the document
  // group.
  EXPECT_EQ(with_picture.substr(0, rtf.size() - 3),
            rtf.substr(0, rtf.size() - 3));
  // The 36 bytes give 72 hex digits, broken after 64: the 6 leading bytes and 26 'A's fill the
  // first line, and the last 4 'A's go on the next.
  EXPECT_EQ(with_picture.substr(rtf.size() - 3),
            "\\pard{\\pict\\pngblip\\picw640\\pich320\\picwgoal9638"
            "\\pichgoal4819\r\n89504e4700ff" +
                Repeated("41", 26) + "\r\n" + Repeated("41", 4) +
                "}\\par\r\n}\r\n");
  // Text that does not end like an RTF document is returned unchanged.
  EXPECT_EQ(WithPictureAtEnd("no rtf", picture), "no rtf");
}

}  // namespace
}  // namespace billora
