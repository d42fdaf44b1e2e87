/*
 * Tests ReadRtf against the writer's own output, fixture files saved by LibreOffice, foreign RTF
 * constructs, and damaged or hostile input. Round-trip tests build StyledDocument values, write
 * them with WriteRtf, and expect an equal document back. Other tests wrap small RTF bodies and
 * compare the plain text, the runs, the paragraph formats or the page header. A wrong signature
 * must fail with "not an RTF document". Truncated files, giant words, deep nesting and random
 * bytes must still end in a document or an error.
 */
#include "engine/shell/rtf_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/shell/rtf_writer.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

// BILLORA_TEST_DATA is supplied by the build. A missing fixture fails this expectation and returns
// an empty string, so the checks that use it fail as well.
std::string ReadFixture(const std::string& name) {
  std::ifstream file(std::string(BILLORA_TEST_DATA) + "/rtf/" + name,
                     std::ios::binary);
  EXPECT_TRUE(file) << name;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Both ok() and an empty error are required. On failure an empty document is returned, so the test
// goes on and reports every mismatch.
StyledDocument ReadOk(std::string_view rtf) {
  Expected<StyledDocument> result = ReadRtf(rtf);
  EXPECT_TRUE(result.ok()) << result.error();
  EXPECT_TRUE(result.error().empty());
  return result.value_or(StyledDocument{});
}

// UTF-8 text of a small document around `body`.
std::string TextOf(const std::string& body) {
  // The body is wrapped in "{\rtf1\ansi ", and the text comes back in UTF-8 so that cases can be
  // written with ordinary letters.
  return Cp1250ToUtf8(PlainText(ReadOk("{\\rtf1\\ansi " + body + "}")));
}

CharFormat Format(std::string font, int half_points, RgbColor color, bool bold,
                  bool italic, bool underline) {
  // The fields are given in order: font, size in half-points, colour, bold, italic, underline.
  return {std::move(font), half_points, color, bold, italic, underline};
}

// An evaluation document in miniature: header row, an error row with its
// red prefix, a Symbol-font mark and a green count, the summary row.
StyledDocument EvaluationLikeDocument() {
  CharFormat base;
  CharFormat header = base;
  header.color = kBlue;
  header.italic = true;
  CharFormat prefix = base;
  prefix.color = kRed;
  prefix.bold = true;
  // Each format is copied from an earlier one, so mark is prefix plus underline, and star is mark
  // in kSymbolFont.
  CharFormat mark = prefix;
  mark.underline = true;
  CharFormat star = mark;
  star.font = kSymbolFont;
  CharFormat count = base;
  count.color = kGreen;
  CharFormat error_count = count;
  error_count.bold = true;

  StyledDocument document;
  // Header lines are held as CP1250 bytes, which is why the first line, which has accented
  // letters, is converted.
  document.page_header = {Utf8ToCp1250("Kiss Péter, Osztály: 9.A"),
                          "Isk:_Billora"};
  auto add =
      [&document](
          std::initializer_list<std::pair<std::string, CharFormat>> runs) {
        Paragraph paragraph;
        for (const auto& [text, format] : runs)
          AppendText(paragraph, Utf8ToCp1250(text), format);
        document.paragraphs.push_back(std::move(paragraph));
      };
  add({{"Kiss Péter   9.A                    2024.03.15 10:20:00", header}});
  add({{"", base}});
  // The fourth run puts a UTF-8 character into a kSymbolFont run. ReadRtfText later shows that
  // glyph as '*', as the LibreOffice test expects.
  add({{"1>", prefix},
       {"Árvíz", base},
       {"t", mark},
       {"\xC3\x96", star},
       {"rő tükörfúrógép", base},
       {"     22", error_count}});
  add({{"  ", base},
       {"Öt szép szűzlány őrült írót nyúz", base},
       {"     54", count}});
  add({{"", base}});
  add({{"Leütésszám: 54", header}});
  return document;
}

// Every feature the writer knows, in the reader's run form.
StyledDocument EveryFeatureDocument() {
  StyledDocument document;
  // The second header line is empty, and the third holds a tab, braces and a backslash, so the
  // writer must keep an empty line and escape the special characters.
  document.page_header = {Utf8ToCp1250("Fejléc: Őrs Ágnes"), "", "\t{2}\\"};
  // Six formats are cycled with (i + r) % 6, so each paragraph starts with a different one and
  // every format sits next to every other.
  const CharFormat fonts[] = {
      CharFormat{},
      Format(kSymbolFont, 20, kBlack, false, false, false),
      Format("Arial CE", 32, kRed, true, false,
             false),  // a name like Windows' aliases
      Format("Times New Roman", 17, RgbColor{1, 2, 3}, false, true, false),
      Format(Utf8ToCp1250("Betű Ő"), 24, kGreen, false, false, true),
      Format(kProgramFont, 18, kBlue, true, true, true),
  };
  const Alignment alignments[] = {Alignment::kLeft, Alignment::kCenter,
                                  Alignment::kRight, Alignment::kJustify};
  for (int i = 0; i < 8; ++i) {
    Paragraph paragraph;
    // For example, i = 5 gives left 500, right 1134, first 0 and kCenter.
    paragraph.format = {.left_indent = i * 100,
                        .right_indent = (i % 3) * 567,
                        .first_indent = i % 2 == 0 ? -283 : 0,
                        .alignment = alignments[i % 4]};
    // A paragraph with only an empty run must still carry that run's format through the round
    // trip.
    if (i == 3) {
      AppendText(paragraph, "",
                 fonts[5]);  // an empty paragraph in its own format
    } else {
      for (int r = 0; r < 6; ++r) {
        const CharFormat& format = fonts[(i + r) % 6];
        // The text holds braces, a backslash and a tab, each of which the writer has to escape or
        // write as an RTF word.
        AppendText(paragraph,
                   Utf8ToCp1250("{Sor " + std::to_string(i) + "}\\\tő,Ű;"),
                   format);
      }
    }
    document.paragraphs.push_back(std::move(paragraph));
  }
  return document;
}

// Letters and digits right after paragraph words, where no format changes.
StyledDocument PlainParagraphsDocument() {
  StyledDocument document =
      DocumentFromText("abc\r\ndef\r\n123\r\n", CharFormat{});
  // The paragraph words written before "def" and "123" must be closed off. Otherwise the letters
  // would join the word's name, or the digits would be read as its parameter.
  document.paragraphs[1].format.alignment = Alignment::kCenter;
  document.paragraphs[2].format.left_indent = 5;
  return document;
}

TEST(RtfReader, WhatTheWriterWritesReadsBackEqual) {
  // Besides the built documents, this list has empty text, text of only line ends in a non-default
  // format, and a default-constructed document.
  const StyledDocument documents[] = {
      PlainParagraphsDocument(),
      EveryFeatureDocument(),
      EvaluationLikeDocument(),
      DocumentFromText("", CharFormat{}),
      DocumentFromText("\r\n\r\n",
                       Format("Arial", 20, kRed, false, false, false)),
      StyledDocument{},
  };
  for (const StyledDocument& document : documents) {
    // The written RTF is printed on failure, so the mismatch can be traced to the bytes the reader
    // was given.
    EXPECT_EQ(ReadOk(WriteRtf(document)), document) << WriteRtf(document);
  }
}

TEST(RtfReader, EveryByteOfTheTextFontAndOfSymbolReadsBack) {
  // A tab plus every byte from 32 to 255, including '{', '}', '\' and all high bytes, is placed in
  // both the text font and the Symbol font.
  std::string all_bytes = "\t";
  for (int byte = 32; byte < 256; ++byte) all_bytes += static_cast<char>(byte);
  StyledDocument document;
  document.paragraphs.resize(2);
  AppendText(document.paragraphs[0], all_bytes, CharFormat{});
  AppendText(document.paragraphs[1], all_bytes,
             Format(kSymbolFont, 20, kBlack, false, false, false));
  EXPECT_EQ(ReadOk(WriteRtf(document)), document);
}

TEST(RtfReader, WorkMarkerDoesNotStopTheReading) {
  std::string rtf = WriteRtf(EvaluationLikeDocument());
  ASSERT_EQ(rtf.substr(0, 6), "{\\rtf1");
  // Index 5 is the version digit of "{\rtf1". Changing it to 2 must neither stop the reading nor
  // change the result.
  rtf[5] = '2';
  EXPECT_EQ(ReadOk(rtf), EvaluationLikeDocument());
}

TEST(RtfReader, HeaderOfEmptyLinesIsNoHeader) {
  StyledDocument document = DocumentFromText("x", CharFormat{});
  document.page_header = {"", ""};
  // A header made only of empty lines reads back as no header at all.
  EXPECT_TRUE(ReadOk(WriteRtf(document)).page_header.empty());
}

TEST(RtfReader, CommittedFileOfTheWriterIsStillWhatItWrites) {
  // This is a golden comparison: any change to the writer's output bytes fails here until the
  // fixture is rewritten to match.
  EXPECT_EQ(WriteRtf(EvaluationLikeDocument()),
            ReadFixture("evaluation_written.rtf"));
}

TEST(RtfReader, LibreOfficeKeepsTheEvaluationDocument) {
  const std::string rtf = ReadFixture("evaluation_resaved.rtf");
  ASSERT_NE(rtf.find("\\u61654"), std::string::npos)
      << "the mark as LibreOffice writes it";
  // LibreOffice states the page's margins; the rest is the document itself.
  StyledDocument read = ReadOk(rtf);
  EXPECT_TRUE(read.page);
  // The page setup added by LibreOffice is dropped before the comparison, since the built document
  // has none.
  read.page.reset();
  EXPECT_EQ(read, EvaluationLikeDocument());

  // ReadRtfText gives the document as one CP1250 text, with CR LF between paragraphs and the
  // Symbol glyph as '*'.
  const Expected<std::string> text = ReadRtfText(rtf);
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(Cp1250ToUtf8(*text),
            "Kiss Péter   9.A                    2024.03.15 10:20:00\r\n"
            "\r\n"
            "1>Árvízt*rő tükörfúrógép     22\r\n"
            "  Öt szép szűzlány őrült írót nyúz     54\r\n"
            "\r\n"
            "Leütésszám: 54");
}

TEST(RtfReader, LibreOfficeFormattingDocument) {
  const StyledDocument document = ReadOk(ReadFixture("formatting.rtf"));
  EXPECT_EQ(document.page_header,
            (std::vector<std::string>{
                Utf8ToCp1250("Kiss Péter, Osztály: 9.A, Kategória: Gyakorló"),
                Utf8ToCp1250("Letöltés időpontja: 2024.03.15 10:20:00")}));
  EXPECT_EQ(Cp1250ToUtf8(PlainText(document)),
            "Árvíztűrő tükörfúrógép\r\n"
            "Félkövér dőlt aláhúzott piros nagy Courier kék\r\n"
            "Középre zárt sor\r\n"
            "Sorkizárt bekezdés behúzással.\r\n"
            "Jobbra zárt\r\n"
            "\r\n"
            "Tabulátor\tután\r\n"
            "Első sor\r\n"
            "második sor\r\n"
            "ŐőŰű € „idézet” – vége");
  ASSERT_EQ(document.paragraphs.size(), 10u);

  const CharFormat serif =
      Format("Liberation Serif", 24, kBlack, false, false, false);
  // with() copies the serif base and applies one change, so each styled word differs from the
  // serif spaces around it only by what the lambda sets.
  const auto with = [&serif](auto change) {
    CharFormat format = serif;
    change(format);
    return format;
  };
  const std::vector<TextRun> styled = {
      {Utf8ToCp1250("Félkövér"), with([](CharFormat& f) { f.bold = true; })},
      {" ", serif},
      {Utf8ToCp1250("dőlt"), with([](CharFormat& f) { f.italic = true; })},
      {" ", serif},
      {Utf8ToCp1250("aláhúzott"),
       with([](CharFormat& f) { f.underline = true; })},
      {" ", serif},
      {"piros", with([](CharFormat& f) { f.color = kRed; })},
      {" ", serif},
      {"nagy", with([](CharFormat& f) { f.half_points = 32; })},
      {" ", serif},
      {"Courier", Format(kProgramFont, 20, kBlack, false, false, false)},
      {" ", serif},
      {Utf8ToCp1250("kék"), with([](CharFormat& f) {
         f.color = kBlue;
         f.bold = true;
         f.italic = true;
       })},
  };
  // The spaces between the words are separate serif runs, so a format that leaked past its word
  // would change a space run and fail this check.
  EXPECT_EQ(document.paragraphs[1].runs, styled);

  EXPECT_EQ(document.paragraphs[0].format, ParagraphFormat{});
  EXPECT_EQ(document.paragraphs[2].format.alignment, Alignment::kCenter);
  EXPECT_EQ(document.paragraphs[3].format,
            (ParagraphFormat{.left_indent = 567,
                             .right_indent = 1134,
                             .first_indent = -283,
                             .alignment = Alignment::kJustify}));
  EXPECT_EQ(document.paragraphs[4].format.alignment, Alignment::kRight);
  // An empty paragraph holds one empty run in the current font, not an empty run list.
  EXPECT_EQ(document.paragraphs[5].runs, (std::vector<TextRun>{{"", serif}}));
  // The footer's text must not reach the body text.
  EXPECT_EQ(PlainText(document).find(Utf8ToCp1250("Lábléc")),
            std::string::npos);
}

TEST(RtfReader, LibreOfficePlainTextDocument) {
  // Only the first line of the text file is taken from it; the later lines are spelled out here.
  // The CR LF appended to PlainText stands for the line end that the text file has after its last
  // line.
  const std::string text = ReadFixture("plain.txt");
  const StyledDocument document = ReadOk(ReadFixture("plain.rtf"));
  // The text file ends with a line end; its paragraphs do not.
  EXPECT_EQ(Cp1250ToUtf8(PlainText(document)) + "\r\n",
            text.substr(0, text.find('\n')) + "\r\n" +
                "Második bekezdés: ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP.\r\n\r\nNegyedik, az "
                "üres után.\r\n");
  ASSERT_EQ(document.paragraphs.size(), 4u);
  EXPECT_EQ(document.paragraphs[0].runs.size(), 1u);
  // The whole first paragraph is a single run in the fixture's monospace font.
  EXPECT_EQ(document.paragraphs[0].runs[0].format.font, "Liberation Mono");
  EXPECT_TRUE(document.page_header.empty());
}

TEST(RtfReader, ForeignConstructsGiveTheirText) {
  struct Case {
    const char* what;
    std::string body;
    std::string text;  // UTF-8
  };
  const Case cases[] = {
      {"unicode with its fallback", "\\u337\\'3fr\\u369?", "őrű"},
      {"two fallback bytes", "\\uc2\\u337\\'3f\\'3fx", "őx"},
      {"no fallback", "\\uc0\\u337 x", "őx"},
      {"fallback skip ends at a group", "{\\u337}\\'e9", "őé"},
      {"negative unicode", "\\u-4\\'3f", "?"},
      {"unicode outside CP1250", "\\u12354\\'3f\\u8364?", "?€"},
      {"surrogate pair is one character", "\\u-10179?\\u-8704?x", "?x"},
      {"control word counts as a fallback", "\\u337\\emdash x", "őx"},
      {"\\ansicpg1252", "\\ansicpg1252 \\'e9\\'f5\\'8a\\'80", "é?Š€"},
      {"\\ansicpg1251", "\\ansicpg1251 \\'c0a", "?a"},
      {"raw bytes in code page 1250", "\xF5\xFB", "őű"},
      {"font charsets",
       "{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset238 Arial CE;}}"
       "\\f0\\'f5\\f1\\'f5",
       "?ő"},
      {"line ends in the file are no text", "a\r\nb\nc\rd", "abcd"},
      {"\\par and \\line", "a\\par b\\line c", "a\r\nb\r\nc"},
      {"backslash before a line end", "a\\\r\nb", "a\r\nb"},
      {"\\page and \\sect do not break", "a\\page b\\sect c", "abc"},
      {"special characters",
       "\\tab\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote"
       "\\rdblquote\\~\\-\\_",
       "\t—–•‘’“”\u00A0-"},
      {"escaped specials", "\\\\\\{\\}", "\\{}"},
      {"unknown words", "\\foo12 a\\barbaz b\\x-7 c", "abc"},
      {"ignorable destination",
       "a{\\*\\generator Writer;}{\\*\\unknown x{y}z}b", "ab"},
      {"document information", "{\\info{\\title T}{\\author A}}x", "x"},
      {"style sheet", "{\\stylesheet{\\s0 Normal;}{\\s1\\b Heading;}}x", "x"},
      {"picture with binary data", "{\\pict\\bin6 }}{{\\x}a", "a"},
      {"object", "{\\object{\\*\\objdata 0102}{\\result r}}x", "x"},
      {"footer and footnote", "{\\footer F\\par}a{\\footnote N}b", "ab"},
      {"field result without instruction",
       "{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}{\\field{\\fldinst "
       "X}{\\fldrslt 8}}",
       "78"},
      {"hidden text", "a{\\v hidden}\\v b\\v0 c", "ac"},
      {"control bytes are dropped", "a\x01\\'07\\u8?b\x7F", "ab\x7F"},
      {"text after the document", "a}b{\\rtf1 c", "a"},
      {"trailing paragraph end", "a\\par", "a"},
      {"empty paragraphs", "\\par\\par a\\par\\par", "\r\n\r\na\r\n"},
  };
  // Other rules these cases fix: \page and \sect give no break, \- vanishes, \_ becomes '-', and
  // \~ becomes a no-break space. \fldinst is skipped with or without \*, while \fldrslt is kept.
  // \v hides text until \v0 or the end of its group. Control bytes below 32 are dropped in every
  // form, but 0x7F stays. Text after the document's closing brace is ignored.
  for (const Case& c : cases) EXPECT_EQ(TextOf(c.body), c.text) << c.what;
}

TEST(RtfReader, SymbolFontBytesStayGlyphNumbers) {
  // Font 0 is a text font with charset 238. Fonts 1 and 2 are named Symbol, with charsets 2 and 0.
  // Font 3 is Wingdings with charset 2.
  const std::string table =
      "{\\fonttbl{\\f0\\fcharset238 Courier New;}{\\f1\\fcharset2 Symbol;}"
      "{\\f2\\fcharset0 Symbol;}{\\f3\\fcharset2 Wingdings;}}";
  struct Case {
    const char* what;
    std::string body;
  };
  // Each case names glyph 0xD6 in a different way: a hex byte, a raw byte, 61654 (0xF000 + 0xD6),
  // 214, or the fallback byte after a Unicode character. Every one must read as a single
  // kSymbolFont run holding 0xD6.
  const Case cases[] = {
      {"byte", "\\f1\\'d6"},
      {"raw byte", "\\f1\xD6"},
      {"symbol area code point", "\\f1\\u61654\\'3f"},
      {"symbol declared as a text font", "\\f2\\u61654\\'3f"},
      {"glyph number below 256", "\\f1\\u214 ?"},
      {"Unicode character: the fallback is the glyph", "\\f1\\u8730\\'d6"},
  };
  for (const Case& c : cases) {
    const StyledDocument document =
        ReadOk("{\\rtf1\\ansi\\deff0" + table + c.body + "}");
    ASSERT_EQ(document.paragraphs.size(), 1u) << c.what;
    ASSERT_EQ(document.paragraphs[0].runs.size(), 1u) << c.what;
    EXPECT_EQ(document.paragraphs[0].runs[0].text, "\xD6") << c.what;
    EXPECT_EQ(document.paragraphs[0].runs[0].format.font, kSymbolFont)
        << c.what;
    // PlainTextWithStars shows the Symbol glyph as '*', whereas PlainText keeps its byte.
    EXPECT_EQ(PlainTextWithStars(document), "*") << c.what;
  }
  // In PlainText, the Wingdings byte and the text font's byte both come through as 0xD6.
  EXPECT_EQ(PlainText(ReadOk("{\\rtf1" + table + "\\f3\\'d6\\f0\\'d6}")),
            "\xD6\xD6");
}

TEST(RtfReader, GroupsKeepAndRestoreTheFormat) {
  // With \deff1, font 1 is the default and reads as kProgramFont at 24 half-points. \cf1 is red
  // because colour 0 is the table's empty automatic entry.
  const StyledDocument document = ReadOk(
      "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "a{\\b\\i\\ul\\cf1\\fs30\\f0 b{\\plain c}d}e\\b f\\b0\\ulw "
      "g\\ulnone\\cf9 h\\cf2\\fs i}");
  const CharFormat plain =
      Format(kProgramFont, 24, kBlack, false, false, false);
  EXPECT_EQ(document.paragraphs.at(0).runs,
            (std::vector<TextRun>{
                {"a", plain},
                {"b", Format("Arial", 30, kRed, true, true, true)},
                {"c", plain},
                {"d", Format("Arial", 30, kRed, true, true, true)},
                {"e", plain},
                {"f", Format(kProgramFont, 24, kBlack, true, false, false)},
                {"g", Format(kProgramFont, 24, kBlack, false, false, true)},
                {"h", plain},
                {"i", Format(kProgramFont, 24, kBlue, false, false, false)},
            }));
}

TEST(RtfReader, TablesAndFontsTheFileLeavesOpen) {
  struct Case {
    const char* what;
    std::string rtf;
    CharFormat format;
  };
  // When a font number is unknown, the \deff font is used. A font table may list its fonts without
  // groups. A \falt alternative does not replace the name. A colour table without a leading ';'
  // makes index 0 red. A size with no value, or a negative one, keeps 24.
  const Case cases[] = {
      {"no font table", "{\\rtf1 x}",
       Format(kProgramFont, 24, kBlack, false, false, false)},
      {"unknown font number falls back to \\deff",
       "{\\rtf1\\deff3{\\fonttbl{\\f3\\fswiss Arial;}}\\f7 x}",
       Format("Arial", 24, kBlack, false, false, false)},
      {"font table without groups",
       "{\\rtf1{\\fonttbl\\f0\\fnil Arial;\\f1\\froman Times;}\\f1 x}",
       Format("Times", 24, kBlack, false, false, false)},
      {"font name around alternative names",
       "{\\rtf1{\\fonttbl{\\f0\\froman Liberation Serif{\\*\\falt Times New "
       "Roman};}}x}",
       Format("Liberation Serif", 24, kBlack, false, false, false)},
      {"Central European alias after the real name",
       "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fmodern\\fprq1"
       "\\fcharset238{\\*\\fname Courier New;}Courier New CE;}}"
       "\\viewkind4\\uc1\\pard\\f0\\fs20 x\\par}",
       Format(kProgramFont, 20, kBlack, false, false, false)},
      {"colour table without the automatic entry",
       "{\\rtf1{\\colortbl\\red255\\green0\\blue0;}\\cf0 x}",
       Format(kProgramFont, 24, kRed, false, false, false)},
      {"colour beyond the table",
       "{\\rtf1{\\colortbl;\\red1\\green1\\blue1;}\\cf5 x}",
       Format(kProgramFont, 24, kBlack, false, false, false)},
      {"size without a value", "{\\rtf1\\fs40\\fs x}",
       Format(kProgramFont, 24, kBlack, false, false, false)},
      {"negative size", "{\\rtf1\\fs-8 x}",
       Format(kProgramFont, 24, kBlack, false, false, false)},
  };
  for (const Case& c : cases) {
    const StyledDocument document = ReadOk(c.rtf);
    ASSERT_EQ(document.paragraphs.size(), 1u) << c.what;
    EXPECT_EQ(document.paragraphs[0].runs,
              (std::vector<TextRun>{{"x", c.format}}))
        << c.what;
  }
}

TEST(RtfReader, ParagraphFormatFollowsPardAndGroups) {
  // The format is taken when \par ends a paragraph, so "b" gets the defaults because \pard comes
  // before its \par. The group around "c" sets \qr\ri50, and its end restores the state after
  // \pard for "d". "e", after the last \par, still gets \fi-20\qj.
  const StyledDocument document = ReadOk(
      "{\\rtf1\\qc\\li100 a\\par b\\pard\\par {\\qr\\ri50 "
      "c\\par}d\\par\\fi-20\\qj e}");
  ASSERT_EQ(document.paragraphs.size(), 5u);
  EXPECT_EQ(
      document.paragraphs[0].format,
      (ParagraphFormat{.left_indent = 100, .alignment = Alignment::kCenter}));
  EXPECT_EQ(document.paragraphs[1].format, ParagraphFormat{})
      << "\\pard before the \\par";
  EXPECT_EQ(
      document.paragraphs[2].format,
      (ParagraphFormat{.right_indent = 50, .alignment = Alignment::kRight}));
  EXPECT_EQ(document.paragraphs[3].format, ParagraphFormat{});
  EXPECT_EQ(
      document.paragraphs[4].format,
      (ParagraphFormat{.first_indent = -20, .alignment = Alignment::kJustify}))
      << "text after the last \\par";
}

TEST(RtfReader, PageHeaderComesFromTheFirstHeaderWithText) {
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::string> header;
  };
  // Only the first header group that has text is used. Its lines are split at \par, and a last
  // line without \par still counts. Inner groups and field results add their text. \pgdsctbl is
  // skipped whole, and a footer never fills the header.
  const Case cases[] = {
      {"lines", "{\\header \\pard A\\par B\\tab\\'e9\\par}x", {"A", "B\t\xE9"}},
      {"last line without \\par", "{\\header A\\par B}x", {"A", "B"}},
      {"inner groups and fields",
       "{\\header {\\b A}{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}}x",
       {"A1"}},
      {"page style table is skipped",
       "{\\*\\pgdsctbl{\\pgdsc0{\\header P\\par}}}{\\header H\\par}x",
       {"H"}},
      {"second header is ignored",
       "{\\header H\\par}{\\headerr R\\par}x",
       {"H"}},
      {"header without text gives way",
       "{\\headerl \\par}{\\headerf F\\par}x",
       {"F"}},
      {"footer is not a header", "{\\footer F\\par}x", {}},
  };
  for (const Case& c : cases) {
    const StyledDocument document = ReadOk("{\\rtf1 " + c.body + "}");
    EXPECT_EQ(document.page_header, c.header) << c.what;
    // The header's text never reaches the body text.
    EXPECT_EQ(PlainText(document), "x") << c.what;
  }
}

TEST(RtfReader, WhatIsNotRtfIsAnError) {
  // Each input fails for its own reason: it is empty, a lone brace, plain text, a misspelt
  // signature, missing its opening brace, has an extra brace before the signature, or starts with
  // a NUL byte.
  const std::string inputs[] = {"",
                                "{",
                                "hello",
                                "{\\rtx1 a}",
                                "\\rtf1",
                                "{{\\rtf1 a}}",
                                std::string("\0{\\rtf1}", 8)};
  for (const std::string& input : inputs) {
    const Expected<StyledDocument> result = ReadRtf(input);
    EXPECT_FALSE(result.ok()) << input;
    EXPECT_NE(result.error().find("not an RTF document"), std::string::npos)
        << input;
    // On failure, value_or must fall back, which shows that no partial document is returned as the
    // value.
    EXPECT_EQ(result.value_or(StyledDocument{}), StyledDocument{}) << input;
  }
}

TEST(RtfReader, DamagedFilesGiveWhatTheyHold) {
  struct Case {
    const char* what;
    std::string rtf;
    std::string text;
  };
  const Case cases[] = {
      {"only the signature", "{\\rtf", ""},
      {"cut after text", "{\\rtf1 abc", "abc"},
      {"cut inside groups", "{\\rtf1 a\\par{\\b{\\i bc", "a\r\nbc"},
      {"cut in a control word", "{\\rtf1 a\\pa", "a"},
      {"cut after a backslash", "{\\rtf1 a\\", "a"},
      {"cut in a hex byte", "{\\rtf1 a\\'e", "a"},
      {"hex byte without digits", "{\\rtf1 a\\'zz}", "azz"},
      {"cut in \\bin data", "{\\rtf1 a{\\pict\\bin100 xy", "a"},
      {"cut in the font table", "{\\rtf1{\\fonttbl{\\f0 Ari", ""},
      {"extra closing braces", "{\\rtf1 a}}}}b", "a"},
      {"huge parameters",
       "{\\rtf1\\fs99999999999999999999\\li-99999999999999 a\\u99999999999 b}",
       "a?"},
      {"huge fallback count", "{\\rtf1\\uc2147483647\\u337 abc}d}", "ő"},
  };
  for (const Case& c : cases) {
    const Expected<StyledDocument> result = ReadRtf(c.rtf);
    EXPECT_TRUE(result.ok()) << c.what << ": " << result.error();
    EXPECT_EQ(Cp1250ToUtf8(PlainText(result.value_or(StyledDocument{}))),
              c.text)
        << c.what;
  }
}

TEST(RtfReader, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  // 100000 nested groups must fail with an error mentioning "nested" rather than recursing until
  // the stack runs out.
  const std::string deep =
      "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}');
  const Expected<StyledDocument> refused = ReadRtf(deep);
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("nested"), std::string::npos)
      << refused.error();

  // kMaxRtfGroupDepth includes the document's own group, so this many inner groups reach exactly
  // the limit. One more fails, even left unclosed.
  const int allowed = kMaxRtfGroupDepth - 1;  // below the document's own group
  const std::string deepest = "{\\rtf1 " + std::string(allowed, '{') + "x" +
                              std::string(allowed, '}') + "}";
  EXPECT_EQ(PlainText(ReadOk(deepest)), "x");
  EXPECT_FALSE(ReadRtf("{\\rtf1 " + std::string(allowed + 1, '{')).ok());
}

TEST(RtfReader, GiantControlWordsAndParametersAreSteppedOver) {
  // A 10 MiB word and a 10 MiB parameter are both skipped, and the text on either side still joins
  // into "ab".
  const std::string word(10 * 1024 * 1024, 'q');
  EXPECT_EQ(PlainText(ReadOk("{\\rtf1 a\\" + word + " b}")), "ab");
  // A word longer than RTF allows is not the word its first letters spell.
  EXPECT_EQ(PlainText(ReadOk("{\\rtf1 a\\par" + std::string(40, 'd') + " b}")),
            "ab");
  const std::string digits(10 * 1024 * 1024, '7');
  EXPECT_EQ(PlainText(ReadOk("{\\rtf1 a\\fs" + digits + " b}")), "ab");
}

TEST(RtfReader, LargeInputsReadInOnePass) {
  // Each of these would take hours if a step looked back over what was read.
  std::string alternating = "{\\rtf1 ";
  std::string unicode = "{\\rtf1 ";
  std::string paragraphs = "{\\rtf1 ";
  for (int i = 0; i < 200000; ++i) {
    alternating += "\\b x\\b0 y";
    unicode += "\\u337\\'3f";
    paragraphs += "a\\par ";
  }
  const StyledDocument first = ReadOk(alternating + "}");
  ASSERT_EQ(first.paragraphs.size(), 1u);
  EXPECT_EQ(first.paragraphs[0].runs.size(), 400000u);
  EXPECT_EQ(PlainText(ReadOk(unicode + "}")), std::string(200000, '\xF5'));
  EXPECT_EQ(ReadOk(paragraphs + "}").paragraphs.size(), 200000u);
}

TEST(RtfReader, RandomBytesAfterTheSignatureNeverBreakTheReader) {
  // A fixed seed and a linear congruential step make the 2000 inputs the same on every run, so a
  // failing input printed below can be reproduced. Only the top 8 bits of the state are used.
  std::uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 24;
  };
  const std::string alphabet = "{}\\'*uc0123456789abfilpr;- \r\n\xD6\xF5";
  for (int round = 0; round < 2000; ++round) {
    std::string input = "{\\rtf1";
    const int length = static_cast<int>(next() % 200);
    for (int i = 0; i < length; ++i) {
      // About half the bytes come from RTF's special characters, digits and letters of common
      // words, and the rest are any byte, including NUL.
      input += next() % 2 ? alphabet[next() % alphabet.size()]
                          : static_cast<char>(next());
    }
    const Expected<StyledDocument> result = ReadRtf(input);
    // Every input must give either a document or an error with text.
    EXPECT_TRUE(result.ok() || !result.error().empty());
    if (!result) continue;
    for (const Paragraph& paragraph : result->paragraphs) {
      for (const TextRun& run : paragraph.runs) {
        // No run may hold CR or LF, because line ends in the file are not text and paragraph
        // breaks become separate paragraphs.
        EXPECT_EQ(run.text.find_first_of("\r\n"), std::string::npos) << input;
      }
    }
  }
}

TEST(RtfReaderText, GivesTheErrorOfTheReader) {
  // For input that is not RTF, ReadRtfText passes on the reader's error and gives an empty string
  // as its value.
  const Expected<std::string> result = ReadRtfText("plain text");
  EXPECT_FALSE(result.ok());
  EXPECT_FALSE(result.error().empty());
  EXPECT_TRUE(result.value_or(std::string()).empty());
}

}  // namespace
}  // namespace billora
