/*
 * Tests the CSV export of the results register. RegisterCsvCell quotes cells by RFC 4180 and puts
 * an apostrophe before text a spreadsheet would run as a formula. RegisterCsv turns the register's
 * CP1250 tab-separated lines into a UTF-8 document with a BOM and a header row. RegisterCsvPath
 * places the CSV beside the register. WriteRegisterCsv reads a register file and writes that
 * document, so the file tests first create the register with EnsureRegisterFile and fill it with
 * ExportRegisterEntry; a missing register or a cut-short write must leave the CSV as it was.
 */
#include "engine/records/register_csv.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/records/results_register.h"
#include "engine/text/cp1250.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// Every CSV starts with this UTF-8 byte order mark and then kHeaderRow, and the tests compare
// whole byte strings, so both must match to the byte.
constexpr char kBom[] = "\xEF\xBB\xBF";
// The expected header row, in UTF-8 and ending in CRLF like every data row, with one column for
// each of the six register fields.
constexpr char kHeaderRow[] =
    "N\xC3\xA9v,Munkahely,Sz\xC3\xBCl. \xC3\xA9v,Brutt\xC3\xB3,"
    "Hibasz\xC3\xA1m,Nett\xC3\xB3 le\xC3\xBCt\xC3\xA9s\r\n";

TEST(RegisterCsv, CellsAreQuotedAndNeutralised) {
  struct Case {
    const char* cell;
    const char* written;
  };
  // A leading '=', '+', '-', '@', tab or CR earns the apostrophe unless the whole cell reads as a
  // plain number: "-5" and "-1.5" pass, "-2+3" does not. "-1,5" counts as a number but is quoted
  // for its comma. "\rx" gets both the apostrophe and quotes, because a CR is also a line break.
  // Signs inside a cell ("1-2", "a=b") are left as they are.
  for (const Case& c : {
           Case{"Kiss Anna", "Kiss Anna"},
           Case{"", ""},
           // The register's "unknown" and plain numbers are no formulas.
           Case{"-", "-"},
           Case{"1200", "1200"},
           Case{"-5", "-5"},
           Case{"+12", "+12"},
           Case{"-1.5", "-1.5"},
           Case{"-1,5", "\"-1,5\""},
           // Anything else a spreadsheet would run gets an apostrophe.
           Case{"=1+1", "'=1+1"},
           Case{"=HYPERLINK(\"http://x\")",
                "\"'=HYPERLINK(\"\"http://x\"\")\""},
           Case{"+36 1 234", "'+36 1 234"},
           Case{"-2+3", "'-2+3"},
           Case{"--", "'--"},
           Case{"-x", "'-x"},
           Case{"@SUM(A1)", "'@SUM(A1)"},
           Case{"\tx", "'\tx"},
           Case{"\rx", "\"'\rx\""},
           Case{"1-2", "1-2"},
           Case{"a=b", "a=b"},
           // RFC 4180: commas, quotes and line breaks in quotes.
           Case{"Kiss, Anna", "\"Kiss, Anna\""},
           Case{"a \"b\" c", "\"a \"\"b\"\" c\""},
           Case{"a\nb", "\"a\nb\""},
           // A semicolon would split the cell where the list separator is one.
           Case{"x;=1+1;y", "\"x;=1+1;y\""},
       }) {
    // Streaming the input cell names the failing case in the message.
    EXPECT_EQ(RegisterCsvCell(c.cell), c.written) << c.cell;
  }
}

TEST(RegisterCsv, HeaderRowThenOneRowPerResultInUtf8) {
  // The input lines are CP1250, as the register stores them. Blank and whitespace-only lines give
  // no row, "Short" is padded to six cells with empty ones, and the seventh field of "Long" is
  // kept rather than cut.
  const std::vector<std::string> lines = {
      Utf8ToCp1250("Kovács Ödön\tŐszi Iskola\t2008\t1200\t3\t900"),
      "",
      "  ",
      Utf8ToCp1250("Űrsiklós, Éva\t-\t-\t=1+1\t0\t1200"),
      "Short\t-",
      "Long\t1\t2\t3\t4\t5\textra",
  };
  // The name with a comma is quoted, and "=1+1" in the gross column gets its apostrophe, exactly
  // as RegisterCsvCell does on its own.
  EXPECT_EQ(RegisterCsv(lines),
            std::string(kBom) + kHeaderRow +
                "Kov\xC3\xA1"
                "cs \xC3\x96"
                "d\xC3\xB6n,\xC5\x90szi Iskola,"
                "2008,1200,3,900\r\n"
                "\"\xC5\xB0rsikl\xC3\xB3s, \xC3\x89va\",-,-,'=1+1,0,1200\r\n"
                "Short,-,,,,\r\n"
                "Long,1,2,3,4,5,extra\r\n");
}

TEST(RegisterCsv, AnEmptyRegisterGivesTheHeaderRowOnly) {
  // With no lines, the output is the BOM and the header row and nothing else.
  EXPECT_EQ(RegisterCsv({}), std::string(kBom) + kHeaderRow);
}

TEST(RegisterCsv, FileSitsBesideTheRegister) {
  // Only the extension changes, to lower-case ".csv", in the same folder; the spaces and dots of
  // the date stay in the stem.
  EXPECT_EQ(RegisterCsvPath("/data/EXPORT/2024. 03. 15_E.TXT"),
            fs::path("/data/EXPORT/2024. 03. 15_E.csv"));
}

// Each test gets a fresh scratch folder, a register path for a fixed date under it, and the CSV
// path derived from that register.
class RegisterCsvFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_ = RegisterPath(root_, "2024. 03. 15.");
    csv_ = RegisterCsvPath(register_);
  }

  // A binary read returns the BOM and the CRLF endings unchanged for the byte-exact comparisons.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  test::ScratchFolder scratch_{"billora-csv"};
  // A reference into scratch_; it is valid because scratch_ is declared, and so constructed,
  // before it.
  const fs::path& root_ = scratch_.path();
  fs::path register_;
  fs::path csv_;
};

TEST_F(RegisterCsvFileTest, ExportedResultsComeBackAsRows) {
  ASSERT_TRUE(EnsureRegisterFile(register_).ok());
  const RegisterEntry anna{
      Utf8ToCp1250("Kiss Anna"), "-", "-", "1200", "3", "900"};
  ASSERT_TRUE(ExportRegisterEntry(register_, anna, std::nullopt, 9, 5).ok());
  const RegisterEntry odon{
      Utf8ToCp1250("Őry Ödön"), "Iskola", "2008", "800", "1", "700"};
  // The second export passes the first entry as the previous one; with a different name it appends
  // a line rather than replacing one.
  ASSERT_TRUE(ExportRegisterEntry(register_, odon, anna, 9, 6).ok());

  const Expected<WrittenRegisterCsv> result = WriteRegisterCsv(register_, csv_);
  ASSERT_TRUE(result.ok()) << result.error();
  // empty is false because at least one result row was written.
  EXPECT_FALSE(result->empty);
  EXPECT_EQ(Read(csv_), std::string(kBom) + kHeaderRow +
                            "Kiss Anna,-,-,1200,3,900\r\n"
                            "\xC5\x90ry \xC3\x96"
                            "d\xC3\xB6n,Iskola,2008,800,1,700\r\n");
}

TEST_F(RegisterCsvFileTest, AnEmptyRegisterIsSaidToBeEmpty) {
  ASSERT_TRUE(EnsureRegisterFile(register_).ok());
  const Expected<WrittenRegisterCsv> result = WriteRegisterCsv(register_, csv_);
  ASSERT_TRUE(result.ok());
  // The file still gets the BOM and header, and the result flags it as holding no rows.
  EXPECT_TRUE(result->empty);
  EXPECT_EQ(Read(csv_), std::string(kBom) + kHeaderRow);
}

TEST_F(RegisterCsvFileTest, AMissingRegisterWritesNothing) {
  // Without EnsureRegisterFile there is no register, so the call fails and creates no CSV at all.
  const Expected<WrittenRegisterCsv> result = WriteRegisterCsv(register_, csv_);
  EXPECT_FALSE(result.ok());
  EXPECT_FALSE(fs::exists(csv_));
}

TEST_F(RegisterCsvFileTest, AWriteCutShortKeepsTheOldCsv) {
  ASSERT_TRUE(EnsureRegisterFile(register_).ok());
  ASSERT_TRUE(ExportRegisterEntry(register_,
                                  {"Kiss Anna", "-", "-", "1200", "3", "900"},
                                  std::nullopt, 9, 5)
                  .ok());
  {
    // A CSV that already exists, whose content must survive the failed write.
    std::ofstream old(csv_, std::ios::binary);
    old << "old";
  }
  // The new CSV is longer than the cap: its write stops halfway.
  struct sigaction ignore {
  }, previous{};
  // Ignoring SIGXFSZ makes a write past the size limit fail with an error instead of ending the
  // test process.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit capped = saved;
  // 40 bytes is less than the BOM, header and one row together, so the new CSV cannot be written
  // whole.
  capped.rlim_cur = 40;
  setrlimit(RLIMIT_FSIZE, &capped);
  const Expected<WrittenRegisterCsv> result = WriteRegisterCsv(register_, csv_);
  // The limit and the handler are restored right after the call, so nothing after it runs under
  // the cap.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(result.ok());
  EXPECT_FALSE(result.error().empty());
  // The existing file still reads "old": the partial output never took its place.
  EXPECT_EQ(Read(csv_), "old");
}

}  // namespace
}  // namespace billora
