// Bringing word-processor documents in: the RTF and its header-less twin,
// the facts, the rendered lines, the failures and their messages.

#include "engine/shell/word_processor_conversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/records/word_processor_work.h"
#include "engine/shell/rtf_reader.h"
#include "engine/text/cp1250.h"
#include "tests/engine/shell/office_test_support.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

using test::ScratchFolder;
using testing::OfficeFixture;
using testing::ReadBytes;
using testing::ReadLines;

// Reads a fixture's text line by line and converts each line to CP1250, the encoding the
// conversion reports its lines in, so the two can be compared directly.
std::vector<std::string> SourceLines(const std::string& txt_name) {
  std::vector<std::string> lines;
  for (const std::string& line : ReadLines(OfficeFixture(txt_name)))
    lines.push_back(Utf8ToCp1250(line));
  return lines;
}

// A header-less document: the twin must match tmp.rtf byte for byte, and tmp.txt must hold the
// rendered lines.
TEST(WordProcessorConversionTest,
     PlainDocumentGivesRtfTwinFactsAndRenderedLines) {
  ScratchFolder folder;
  OfficeWorker worker;
  WordProcessorConversion c = ConvertWithWordProcessor(
      worker, OfficeFixture("plain.docx"), folder.Text());
  ASSERT_TRUE(c.converted.ok()) << c.converted.error();
  // rfind with position 0 is a prefix test: it returns 0 only when version_name starts with "7.".
  EXPECT_EQ(c.version_name.rfind("7.", 0), 0u) << c.version_name;
  EXPECT_TRUE(c.newer);
  EXPECT_EQ(c.margins_sum_points, 113);  // 2 cm + 2 cm
  EXPECT_FALSE(c.courier_document);
  EXPECT_TRUE(c.header_lines.empty());
  EXPECT_FALSE(c.header_found);
  // With no page header to strip, CleanConvertedRtf still writes tmp2.rtf, as an exact copy of
  // tmp.rtf.
  ASSERT_TRUE(folder.Exists("tmp.rtf"));
  ASSERT_TRUE(folder.Exists("tmp2.rtf"));
  EXPECT_EQ(ReadBytes(folder.Text() + "tmp2.rtf"),
            ReadBytes(folder.Text() + "tmp.rtf"));
  // No tmp.pdf is left in the folder after a successful conversion.
  EXPECT_FALSE(folder.Exists("tmp.pdf"));
  // Every line fits on the page, so the rendered lines are the paragraphs.
  EXPECT_EQ(c.layout_lines, SourceLines("plain.txt"));
  std::string expected_file;
  // Every line, the last included, is followed by CR LF in tmp.txt.
  for (const std::string& line : c.layout_lines) expected_file += line + "\r\n";
  EXPECT_EQ(ReadBytes(folder.Text() + "tmp.txt"), expected_file);
}

TEST(WordProcessorConversionTest,
     PageHeaderIsFoundRemovedFromTheTwinAndLaidOutLast) {
  ScratchFolder folder;
  OfficeWorker worker;
  WordProcessorConversion c = ConvertWithWordProcessor(
      worker, OfficeFixture("header.docx"), folder.Text());
  ASSERT_TRUE(c.converted.ok()) << c.converted.error();
  // The two expected header lines, already in CP1250 bytes.
  const std::vector<std::string> header = {"Nagy P\xE9ter 10.B", "2026.12.13."};
  EXPECT_EQ(c.header_lines, header);
  EXPECT_TRUE(c.header_found);
  EXPECT_FALSE(c.courier_document);

  // tmp.rtf keeps the page header as converted; only the twin tmp2.rtf loses it.
  Expected<StyledDocument> converted =
      ReadRtf(ReadBytes(folder.Text() + "tmp.rtf"));
  ASSERT_TRUE(converted.ok()) << converted.error();
  EXPECT_EQ(converted->page_header, header);
  Expected<StyledDocument> twin =
      ReadRtf(ReadBytes(folder.Text() + "tmp2.rtf"));
  ASSERT_TRUE(twin.ok()) << twin.error();
  EXPECT_TRUE(twin->page_header.empty());

  // The long second paragraph takes more than one rendered line; joined
  // again they give the paragraph back.
  const std::vector<std::string> source = SourceLines("header.txt");
  // At least one extra line from the wrapped paragraph, plus the header lines at the end.
  ASSERT_GE(c.layout_lines.size(), source.size() + 1 + header.size());
  EXPECT_EQ(c.layout_lines.front(), source.front());
  std::string joined;
  size_t at = 1;
  // Rebuilds the second paragraph from the rendered lines after the first one, joining them with
  // single spaces, and stops once the join is as long as the paragraph. Each piece must be no
  // longer than the paragraph.
  while (at < c.layout_lines.size() && joined.size() < source[1].size()) {
    EXPECT_LE(c.layout_lines[at].size(), source[1].size());
    joined += (joined.empty() ? "" : " ") + c.layout_lines[at++];
  }
  // at starts at 1, so at ≥ 3 means at least two lines were consumed, i.e. the paragraph really
  // wrapped.
  EXPECT_GE(at, 3u);
  EXPECT_EQ(joined, source[1]);
  // The rest of the body, then the page header exactly once.
  std::vector<std::string> rest(c.layout_lines.begin() + static_cast<long>(at),
                                c.layout_lines.end());
  std::vector<std::string> expected_rest(source.begin() + 2, source.end());
  expected_rest.insert(expected_rest.end(), header.begin(), header.end());
  EXPECT_EQ(rest, expected_rest);
  // tmp.txt, split back into lines, must give exactly the rendered lines.
  EXPECT_EQ(ReadLines(folder.Text() + "tmp.txt"), c.layout_lines);
}

// A document longer than one page: the page header drawn on each page must not appear among the
// body lines, and is appended only once.
TEST(WordProcessorConversionTest,
     EveryPageLosesItsHeaderAndTheHeaderComesOnceAtTheEnd) {
  ScratchFolder folder;
  OfficeWorker worker;
  WordProcessorConversion c = ConvertWithWordProcessor(
      worker, OfficeFixture("long.docx"), folder.Text());
  ASSERT_TRUE(c.converted.ok()) << c.converted.error();
  std::vector<std::string> expected = SourceLines("long.txt");
  expected.push_back("Kiss Anna 9.A");
  expected.push_back("2026.12.13.");
  EXPECT_EQ(c.layout_lines, expected);
}

// Page headers and footers are drawn on every page, with tabs and page
// numbers that no body line carries: none of it may end up among the body's
// rendered lines, and the paragraphs come through whole.
TEST(WordProcessorConversionTest, HeadersAndFootersStayOutOfTheBodyLines) {
  struct Case {
    const char* name;
    const char* header_and_footer;  // RTF groups
  };
  // The same body is built three times, each time with a different header or footer group
  // inserted.
  const Case cases[] = {
      {"page number footer", "{\\footer \\pard\\qc \\chpgn\\par}"},
      {"tabbed header and numbered footer",
       "{\\header \\pard Kiss Anna\\tab\\tab 9.A\\par}{\\footer \\pard\\qc "
       "Oldal \\chpgn\\par}"},
      {"page number header", "{\\header \\pard\\qr \\chpgn\\par}"},
  };
  // The expected paragraphs as CP1250 bytes; the RTF below spells them with \'xx escapes under
  // \ansicpg1250.
  const std::vector<std::string> paragraphs = {
      "Els\xF5 bekezd\xE9s.", "M\xE1sodik bekezd\xE9s.",
      "Harmadik a m\xE1sodik lapon.", "Negyedik sor."};
  OfficeWorker worker;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    // \page puts the third paragraph on a second page, so the header and footer are drawn twice.
    folder.Write(
        "work.rtf",
        std::string("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Times "
                    "New Roman;}}") +
            c.header_and_footer +
            "\\pard Els\\'f5 bekezd\\'e9s.\\par M\\'e1sodik bekezd\\'e9s.\\par"
            "\\page Harmadik a m\\'e1sodik lapon.\\par Negyedik sor.\\par}");
    WordProcessorConversion conversion = ConvertWithWordProcessor(
        worker, folder.Text() + "work.rtf", folder.Text());
    ASSERT_TRUE(conversion.converted.ok()) << conversion.converted.error();
    // Whatever header lines the conversion reported go after the body; with only a footer, that
    // list can be empty.
    std::vector<std::string> expected = paragraphs;
    expected.insert(expected.end(), conversion.header_lines.begin(),
                    conversion.header_lines.end());
    EXPECT_EQ(conversion.layout_lines, expected);

    // The editor text ends each paragraph with CR LF, the same form the stored work uses.
    ConvertedWorkInput input;
    for (const std::string& p : paragraphs) input.editor_text += p + "\r\n";
    input.header_lines = conversion.header_lines;
    input.layout_lines = conversion.layout_lines;
    const StoredWorkAnalysis work = AnalyseConvertedWork(input);
    // The page header is shown above the text, then the paragraphs, whole.
    std::vector<std::string> shown = conversion.header_lines;
    shown.insert(shown.end(), paragraphs.begin(), paragraphs.end());
    EXPECT_EQ(work.lines, shown);
  }
}

// The justified fixture has the same text as header.txt, so that file's lines serve as the
// reference.
TEST(WordProcessorConversionTest, JustifiedLinesKeepSingleSpaces) {
  ScratchFolder folder;
  OfficeWorker worker;
  WordProcessorConversion c = ConvertWithWordProcessor(
      worker, OfficeFixture("justified.docx"), folder.Text());
  ASSERT_TRUE(c.converted.ok()) << c.converted.error();
  // The widened gaps of a justified line are one space each, as typed.
  const std::vector<std::string> source = SourceLines("header.txt");
  ASSERT_GT(c.layout_lines.size(), source.size());
  std::string joined;
  // Skips the first line and the last source.size() - 2 lines, which hold the paragraphs after the
  // second. For example, with four source lines and seven rendered lines, i runs from 1 to 4.
  for (size_t i = 1; i < c.layout_lines.size() - (source.size() - 2); ++i)
    joined += (joined.empty() ? "" : " ") + c.layout_lines[i];
  EXPECT_EQ(joined, source[1]);
  // Two spaces in a row anywhere would mean the justification gaps leaked into the text.
  for (const std::string& line : c.layout_lines)
    EXPECT_EQ(line.find("  "), std::string::npos) << line;
}

// For a Courier document the header is still found and the twin is written. Rendering is skipped,
// so there are no layout lines and no tmp.txt.
TEST(WordProcessorConversionTest, CourierDocumentSkipsTheRenderedLines) {
  ScratchFolder folder;
  OfficeWorker worker;
  WordProcessorConversion c = ConvertWithWordProcessor(
      worker, OfficeFixture("courier.odt"), folder.Text());
  ASSERT_TRUE(c.converted.ok()) << c.converted.error();
  EXPECT_TRUE(c.courier_document);
  EXPECT_EQ(c.header_lines,
            (std::vector<std::string>{"Kiss Anna 9.A", "2026.12.13."}));
  EXPECT_TRUE(c.header_found);
  EXPECT_TRUE(c.layout_lines.empty());
  EXPECT_FALSE(folder.Exists("tmp.txt"));
  EXPECT_TRUE(folder.Exists("tmp2.rtf"));
}

// One folder serves every case, so the second case also checks that the first left nothing behind.
TEST(WordProcessorConversionTest, FailuresLeaveNoConvertedFiles) {
  struct Case {
    const char* document;
    ErrorKind kind;
  };
  const Case cases[] = {{"locked.odt", ErrorKind::kPasswordProtected},
                        {"broken.docx", ErrorKind::kCannotRead}};
  ScratchFolder folder;
  // Files of an earlier conversion are not taken for this one's.
  folder.Write("tmp.rtf", "{\\rtf1 old}");
  folder.Write("tmp.txt", "old\r\n");
  OfficeWorker worker;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    WordProcessorConversion conversion = ConvertWithWordProcessor(
        worker, OfficeFixture(c.document), folder.Text());
    EXPECT_FALSE(conversion.converted.ok());
    // The error kind must match the cause: a password or an unreadable file.
    EXPECT_EQ(conversion.converted.error_kind(), c.kind)
        << conversion.converted.error();
    EXPECT_FALSE(folder.Exists("tmp.rtf"));
    EXPECT_FALSE(folder.Exists("tmp2.rtf"));
    EXPECT_FALSE(folder.Exists("tmp.txt"));
  }
}

// Hides only pdftotext. Every other program in /usr/bin stays on PATH, so the office program can
// still start.
TEST(WordProcessorConversionTest, AMissingPdftotextIsAMissingProgram) {
  // Every program of the system but pdftotext.
  ScratchFolder bin;
  // A symlink per entry keeps each program reachable under its own name in the substitute bin
  // folder.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/bin"))
    if (entry.path().filename() != "pdftotext")
      std::filesystem::create_symlink(entry.path(),
                                      bin.path() / entry.path().filename());
  ScratchFolder folder;
  // getenv returns null when PATH is unset; an empty string is saved instead so it can be restored
  // below.
  const std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", bin.Text().c_str(), 1);
  WordProcessorConversion c;
  {
    OfficeWorker worker;
    c = ConvertWithWordProcessor(worker, OfficeFixture("plain.docx"),
                                 folder.Text());
  }
  setenv("PATH", saved_path.c_str(), 1);
  EXPECT_FALSE(c.converted.ok());
  // The missing program is reported as kNotFound, and no text file is produced.
  EXPECT_EQ(c.converted.error_kind(), ErrorKind::kNotFound)
      << c.converted.error();
  EXPECT_FALSE(folder.Exists("tmp.txt"));
}

// A document that is itself one of the files a conversion makes in the
// folder must be read before those are cleared or written.
TEST(WordProcessorConversionTest,
     ASourceNamedLikeTheConversionsOwnFilesIsReadFirst) {
  struct Case {
    const char* name;
    const char* content;
  };
  // Each case gives the source the same name as one of the files the conversion itself writes.
  const Case cases[] = {
      {"tmp.rtf",
       "{\\rtf1\\ansi\\ansicpg1250 Els\\'f5 sor.\\par M\\'e1sodik sor.\\par}"},
      {"tmp2.rtf",
       "{\\rtf1\\ansi\\ansicpg1250 Els\\'f5 sor.\\par M\\'e1sodik sor.\\par}"},
      {"tmp.txt", "Els\xF5 sor.\r\nM\xE1sodik sor.\r\n"},
  };
  OfficeWorker worker;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.Write(c.name, c.content);
    // The source lies in the same folder the conversion writes into.
    WordProcessorConversion conversion =
        ConvertWithWordProcessor(worker, folder.Text() + c.name, folder.Text());
    ASSERT_TRUE(conversion.converted.ok()) << conversion.converted.error();
    // The lines come from the source's original content, not from a cleared or overwritten file.
    EXPECT_EQ(conversion.layout_lines,
              (std::vector<std::string>{"Els\xF5 sor.", "M\xE1sodik sor."}));
  }
}

// CleanConvertedRtf writes the twin next to the file with "2" before the extension (doc.rtf gives
// doc2.rtf). The twin drops the first standalone \header control word, and the original is left
// untouched. For example, "{\rtf1{\header Fej}\par Body}" gives "{\rtf1{Fej}\par Body}": the word
// and the space that ends it both go.
TEST(CleanConvertedRtfTest, RemovesTheFirstPageHeaderWordInTheTwin) {
  struct Case {
    const char* name;
    std::string rtf;
    bool found;
    std::string twin;
  };
  // No match for words that only begin with "header" (\headery709, \headerl), for a \header before
  // the document group opens, or for text after an escaped backslash. A \header inside the
  // \*\pgdsctbl group is passed over; the one after \sectd is removed.
  const Case cases[] = {
      {"word processor spelling", "{\\rtf1{\\header Fej}\\par Body}", true,
       "{\\rtf1{Fej}\\par Body}"},
      {"only the first one", "{\\rtf1{\\header A}{\\header B}}", true,
       "{\\rtf1{A}{\\header B}}"},
      {"no header", "{\\rtf1\\headery709 Body}", false,
       "{\\rtf1\\headery709 Body}"},
      {"not at the very start", "\\header {\\rtf1 x}", false,
       "\\header {\\rtf1 x}"},
      {"other header words", "{\\rtf1{\\headerl L}{\\headerr R}}", false,
       "{\\rtf1{\\headerl L}{\\headerr R}}"},
      // LibreOffice repeats the header inside its page style table, which
      // readers skip, and writes the next control word right after it.
      {"LibreOffice spelling",
       "{\\rtf1{\\*\\pgdsctbl{\\pgdsc0{\\header\\pard "
       "A}}}\\sectd{\\header\\pard A}\\par B}",
       true,
       "{\\rtf1{\\*\\pgdsctbl{\\pgdsc0{\\header\\pard A}}}\\sectd{\\pard "
       "A}\\par B}"},
      {"escaped backslash", "{\\rtf1 a\\\\header b}", false,
       "{\\rtf1 a\\\\header b}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.Write("doc.rtf", c.rtf);
    // The return value reports whether a header word was removed.
    EXPECT_EQ(CleanConvertedRtf(folder.Text() + "doc.rtf"), c.found);
    EXPECT_EQ(ReadBytes(folder.Text() + "doc2.rtf"), c.twin);
    EXPECT_EQ(ReadBytes(folder.Text() + "doc.rtf"), c.rtf);
  }
}

// A missing input file gives false and no twin file.
TEST(CleanConvertedRtfTest, AnUnreadableFileGivesFalseAndNoTwin) {
  ScratchFolder folder;
  EXPECT_FALSE(CleanConvertedRtf(folder.Text() + "missing.rtf"));
  EXPECT_FALSE(folder.Exists("missing2.rtf"));
}

// Each message is "Word RTF " then CR LF then the reason for the error kind. For kUntrusted the
// error's detail goes in the middle, between CR LFs.
TEST(OfficeFailureMessageTest, NamesTheReasonInHungarian) {
  struct Case {
    ErrorKind kind;
    std::string reason;
  };
  const Case cases[] = {
      {ErrorKind::kNotFound, "A LibreOffice nincs telep\xEDtve."},
      {ErrorKind::kNotStarted, "A LibreOffice nem indult el."},
      {ErrorKind::kTimedOut,
       "A LibreOffice nem v\xE1laszolt id\xF5"
       "ben, a feldolgoz\xE1st le\xE1ll\xEDtottuk."},
      {ErrorKind::kCrashed, "A LibreOffice v\xE1ratlanul le\xE1llt."},
      {ErrorKind::kCannotRead,
       "A f\xE1jl s\xE9r\xFClt, vagy nem sz\xF6vegdokumentum."},
      {ErrorKind::kPasswordProtected,
       "A dokumentum jelsz\xF3val v\xE9"
       "dett."},
      {ErrorKind::kCannotWrite,
       "Az \xE1talak\xEDtott f\xE1jl nem \xEDrhat\xF3."},
      // The file or folder at fault is what the administrator must mend.
      {ErrorKind::kUntrusted,
       "A LibreOffice-t vez\xE9rl\xF5 programot m\xE1s felhaszn\xE1l\xF3 "
       "is m\xF3"
       "dos\xEDthatta, ez\xE9rt nem ind\xEDtjuk el:\r\ndetail\r\n"
       "A rendszergazda telep\xEDtse \xFAjra a programot."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OfficeFailureMessage({c.kind, "detail"}),
              "Word RTF \r\n" + c.reason);
  }
  // A default error adds no line break and no reason, only the prefix.
  EXPECT_EQ(OfficeFailureMessage({}), "Word RTF ");
}

}  // namespace
}  // namespace billora
