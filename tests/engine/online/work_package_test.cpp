/*
 * Covers turning a finished work into an upload package. PackageNameLine builds the closing name
 * line, and WorkPackageLines puts the result, the texts, the marks and the name into a fixed
 * order. WorkPackageFileContent scrambles those lines and compresses them with zlib,
 * DescramblePackageLines reverses both steps, and PackageFilePath chooses where the file is
 * written.
 */
#include "engine/online/work_package.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/online/package_codec.h"
#include "engine/online/upload_message.h"
#include "engine/online/zlib_stream.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// The boolean adds a "-v" part after the bracketed id, the language value becomes a fixed word,
// and the category is copied as given, even in lower case.
TEST(PackageNameLine, ModeLanguageAndCategory) {
  EXPECT_EQ(PackageNameLine("Ruzide Zeze", "GY-12345678", false,
                            CopyTextLanguage::kHungarian, "KOZ"),
            "Ruzide Zeze (GY-12345678)-magyar-KOZ");
  EXPECT_EQ(PackageNameLine("Kiss Anna", "VA1234", true,
                            CopyTextLanguage::kEnglish, "FELN"),
            "Kiss Anna (VA1234)-v-angol-FELN");
  EXPECT_EQ(PackageNameLine("Kiss Anna", "VA1234", false,
                            CopyTextLanguage::kGerman, "teszt"),
            "Kiss Anna (VA1234)-nemet-teszt");
}

WorkPackageInput SampleInput() {
  WorkPackageInput input;
  input.preliminary_result =
      "EL\xD5ZETES EREDM\xC9NY:   Nett\xF3 le\xFCt\xE9s:  180 (200/2), 95 "
      "le\xFCt\xE9s percenk\xE9nt - magyar g\xE9p\xEDr\xF3 verseny";
  input.work_text = "Fejlec\r\n\r\nalma korte\r\n";
  input.editor_text = "Fejlec\r\nalma korte";
  input.irregularity_marks = "RL";
  input.minutes = 10;
  input.name_line = "Ruzide Zeze (GY-12345678)-magyar-KOZ";
  return input;
}

TEST(WorkPackageLines, InTheOrderTheServersReadThem) {
  // The first line is always empty, and the preliminary result keeps only what follows its
  // heading. The work text is split at CRLF with its empty lines in place, the editor text
  // follows, and the marks and minutes are joined into one line ending in p.
  const std::vector<std::string> expected = {
      "",
      "Nett\xF3 le\xFCt\xE9s:  180 (200/2), 95 le\xFCt\xE9s percenk\xE9nt - "
      "magyar g\xE9p\xEDr\xF3 verseny",
      "Fejlec",
      "",
      "alma korte",
      "",
      "",
      "Fejlec",
      "alma korte",
      "RL10p",
      "Ruzide Zeze (GY-12345678)-magyar-KOZ"};
  EXPECT_EQ(WorkPackageLines(SampleInput()), expected);
}

TEST(WorkPackageLines, TheServedTextLineStandsBeforeTheMarks) {
  WorkPackageInput input = SampleInput();
  input.served_text_line =
      "Etalon: f06; szelesseg: 65; ido: 600000 ms; javitas: igen";
  const std::vector<std::string> lines = WorkPackageLines(input);
  // The served text line makes twelve lines instead of eleven and takes the place right after the
  // editor text.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[9], input.served_text_line);
  EXPECT_EQ(lines[10], "RL10p");
  EXPECT_EQ(lines[11], input.name_line);
}

TEST(WorkPackageLines, NoMarksAndAShortResult) {
  WorkPackageInput input = SampleInput();
  input.preliminary_result = "EL\xD5ZETES";
  input.irregularity_marks.clear();
  input.minutes = 0;
  input.work_text.clear();
  input.editor_text.clear();
  // A result with nothing after its heading becomes an empty line, and with no marks and zero
  // minutes the marks line is only "0p".
  const std::vector<std::string> expected = {
      "", "", "", "", "0p", "Ruzide Zeze (GY-12345678)-magyar-KOZ"};
  EXPECT_EQ(WorkPackageLines(input), expected);
}

TEST(WorkPackageFile, ReadsBackWithoutACheckLine) {
  const std::vector<std::string> lines = WorkPackageLines(SampleInput());
  const std::string content = WorkPackageFileContent(lines);
  // The content carries no extra check line: descrambling gives back exactly the input lines, and
  // inflating gives exactly WorkPackageText, which ends every line with CRLF, the empty first one
  // included.
  const Expected<std::vector<std::string>> back =
      DescramblePackageLines(content);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, lines);
  const Expected<std::string> inflated = InflateZlib(content);
  ASSERT_TRUE(inflated);
  EXPECT_EQ(*inflated, WorkPackageText(lines));
  EXPECT_EQ(inflated->substr(0, 2), "\r\n");  // the empty first line
  EXPECT_EQ(inflated->substr(inflated->size() - 2), "\r\n");
  // Every byte of a non-empty line is scrambled, nothing else is added.
  EXPECT_EQ(WorkPackageText({"", "ab"}), "\r\nbd\r\n");
  // Compressing the same text again yields identical bytes, so the file content depends only on
  // the lines.
  EXPECT_EQ(DeflateZlib(WorkPackageText(lines)), content);
}

TEST(WorkPackageFile, AByteThatWouldScrambleToALineEndGoesAsASpace) {
  // A tab first scrambles to LF, a vertical tab later to CR.
  const std::vector<std::string> lines = {"\tab\x0B", "x"};
  const Expected<std::vector<std::string>> back =
      DescramblePackageLines(WorkPackageFileContent(lines));
  ASSERT_TRUE(back);
  // Such bytes are read back as spaces, so a scrambled line can never split in two and the line
  // count stays the same.
  const std::vector<std::string> expected = {" ab ", "x"};
  EXPECT_EQ(*back, expected);
}

TEST(PackageFilePath, NamedAfterTheWriterInThePersonalFolder) {
  // With a personal folder the file goes there as "name-id.BIN"; with an empty one it goes into
  // the folder of the work file.
  EXPECT_EQ(PackageFilePath("/home/u/Dokumentumok", "/data/DOLGOZAT/m.RTF",
                            "Ruzide Zeze", "GY-12345678"),
            fs::path("/home/u/Dokumentumok/Ruzide Zeze-GY-12345678.BIN"));
  EXPECT_EQ(
      PackageFilePath("", "/data/DOLGOZAT/m.RTF", "Ruzide Zeze", "GY-12345678"),
      fs::path("/data/DOLGOZAT/Ruzide Zeze-GY-12345678.BIN"));
  // A name cannot lead out of the folder; accented letters stay.
  EXPECT_EQ(PackageFilePath("/p", "", "../\xC1rva\\Bea", "GY-1/2"),
            fs::path("/p/.._\xC3\x81rva_Bea-GY-1_2.BIN"));
}

}  // namespace
}  // namespace billora
