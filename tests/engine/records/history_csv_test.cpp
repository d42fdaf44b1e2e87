#include "engine/records/history_csv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/records/durable_file.h"
#include "engine/shell/rtf_writer.h"
#include "engine/text/cp1250.h"
#include "tests/engine/records/day_file_fixture.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

namespace fs = std::filesystem;
using day_fixture::Cp;
using day_fixture::Work;

constexpr char kHeaderRow[] =
    "\xEF\xBB\xBFN\xC3\xA9v,D\xC3\xA1tum,Etalon,Id\xC5\x91re \xC3\xADrt,"
    "Le\xC3\xBCt\xC3\xA9s,Hiba,Hibaezrel\xC3\xA9k (\xE2\x80\xB0),"
    "Nett\xC3\xB3 le\xC3\xBCt\xC3\xA9s,Le\xC3\xBCt\xC3\xA9s "
    "percenk\xC3\xA9nt,Oszt\xC3\xA1lyzat,Feladatsor gyakorlat\r\n";

constexpr CalendarDay kMarch15{2024, 3, 15};

// Every field of a work as the evaluation wrote it into the daily file.
TEST(DayWorks, EveryFieldIsReadFromTheSummaryRows) {
  struct Case {
    const char* name;
    Work work;
    HistoryWork read;
  };
  Work timed{1210, 3, 121, 10, false};
  Work from_file{400, 0, 0, 0, true};
  from_file.etalon_path = "C:\\Billora\\ETALON\\alma, k\xF6rte.rtf";
  Work exercise{58, 1, 55, 0, true};
  exercise.exercise = "AB1";
  exercise.etalon_path = "C:\\Billora\\ETALON\\FS_gyak.rtf";
  // 150 keystrokes with 1 error is too short and too faulty for a grade.
  Work ungraded{150, 1, 75, 2, false};
  const Case cases[] = {
      {"timed writing without the device",
       timed,
       {"Kiss Anna", kMarch15, "C:\\Billora\\ETALON\\level.rtf", true, 1210, 3,
        121, 4, ""}},
      {"work from a file",
       from_file,
       {"Kiss Anna", kMarch15, "C:\\Billora\\ETALON\\alma, k\xF6rte.rtf", false,
        400, 0, 0, 5, ""}},
      {"task-series exercise with the device",
       exercise,
       {"Kiss Anna", kMarch15, "C:\\Billora\\ETALON\\FS_gyak.rtf", false, 58, 1,
        55, 0, "AB1"}},
      {"no grade",
       ungraded,
       {"Kiss Anna", kMarch15, "C:\\Billora\\ETALON\\level.rtf", true, 150, 1,
        75, 0, ""}},
  };
  for (const Case& c : cases) {
    const std::vector<HistoryWork> works =
        DayWorks(day_fixture::DayText({c.work}), "Kiss Anna", kMarch15);
    ASSERT_EQ(works.size(), 1u) << c.name;
    EXPECT_EQ(works[0], c.read) << c.name;
  }
  // Several works of a day come in the file's order.
  const std::vector<HistoryWork> day =
      DayWorks(day_fixture::DayText({timed, from_file, exercise}), "Kiss Anna",
               kMarch15);
  ASSERT_EQ(day.size(), 3u);
  EXPECT_EQ(day[0].keystrokes, 1210);
  EXPECT_EQ(day[1].keystrokes, 400);
  EXPECT_EQ(day[2].series_exercise, "AB1");
}

TEST(HistoryCsv, OneRowPerWorkInTheRegistersConventions) {
  const std::vector<HistoryWork> works = {
      {Cp("Kovács Ödön"), kMarch15, "C:\\ETALON\\level.rtf", true, 1210, 3, 121,
       4, ""},
      // A comma goes in quotes; a name a spreadsheet would run is defused.
      {"=1+1",
       {2023, 12, 30},
       "C:\\ETALON\\alma, k\xF6rte.rtf",
       false,
       400,
       0,
       0,
       5,
       ""},
      // Without keystrokes there is no rate; without speed or grade those
      // cells stay empty; the net does not fall below zero.
      {"Kiss Anna", {2024, 1, 2}, "x.rtf", false, 0, 1, 0, 0, "1.2"},
  };
  EXPECT_EQ(HistoryCsv(works),
            std::string(kHeaderRow) +
                "Kov\xC3\xA1"
                "cs \xC3\x96"
                "d\xC3\xB6n,2024-03-15,C:\\ETALON\\level.rtf,igen,1210,3,"
                "2.48,910,121,4,\r\n"
                "'=1+1,2023-12-30,\"C:\\ETALON\\alma, k\xC3\xB6rte.rtf\",nem,"
                "400,0,0.00,400,,5,\r\n"
                "Kiss Anna,2024-01-02,x.rtf,nem,0,1,,0,,,1.2\r\n");
  EXPECT_EQ(HistoryCsv({}), kHeaderRow);
}

class StudentHistoryTest : public ::testing::Test {
 protected:
  void WriteDay(const std::string& name, const std::vector<Work>& works) {
    const StyledDocument document =
        DocumentFromText(day_fixture::DayText(works), CharFormat{});
    ASSERT_TRUE(ReplaceFileDurably(folder_ / name, WriteRtf(document)).ok());
  }

  test::ScratchFolder scratch_{"billora-history-csv"};
  fs::path folder_ = scratch_.path();
};

// The days of the period, by date across the year's turn; another
// student's files and days outside the period are left out.
TEST_F(StudentHistoryTest, WorksOfThePeriodByDate) {
  WriteDay("1230KA.RTF", {{300, 1, 30, 10, false}});
  WriteDay("0102KA.RTF", {{500, 0, 50, 10, false}, {200, 2, 0, 0, true}});
  WriteDay("0103KB.RTF", {{900, 0, 90, 10, false}});
  WriteDay("1228KA.RTF", {{700, 0, 70, 10, false}});
  WriteDay("0110KA.RTF", {{800, 0, 80, 10, false}});
  const std::vector<HistoryWork> works =
      StudentHistory(scratch_.Text(), "KA", "Kiss Anna",
                     {{2023, 12, 29}, {2024, 1, 9}}, {2024, 1, 10});
  ASSERT_EQ(works.size(), 3u);
  EXPECT_EQ(works[0].day, (CalendarDay{2023, 12, 30}));
  EXPECT_EQ(works[0].keystrokes, 300);
  EXPECT_EQ(works[1].day, (CalendarDay{2024, 1, 2}));
  EXPECT_EQ(works[1].keystrokes, 500);
  EXPECT_EQ(works[2].keystrokes, 200);
  EXPECT_FALSE(works[2].timed);
}

// One cell of a sheet as Calc wrote it to HTML: its text and, for a cell it
// took for a number or a date, the value.
struct SheetCell {
  std::string text;
  std::string value;
};

std::vector<std::vector<SheetCell>> SheetRows(const std::string& html) {
  std::vector<std::vector<SheetCell>> rows;
  const std::regex row_pattern("<tr>([\\s\\S]*?)</tr>");
  const std::regex cell_pattern("<td([^>]*)>([\\s\\S]*?)</td>");
  const std::regex value_pattern("sdval=\"([^\"]*)\"");
  const std::regex tag_pattern("<[^>]*>");
  for (auto row = std::sregex_iterator(html.begin(), html.end(), row_pattern);
       row != std::sregex_iterator(); ++row) {
    const std::string row_html = (*row)[1];
    std::vector<SheetCell> cells;
    for (auto cell = std::sregex_iterator(row_html.begin(), row_html.end(),
                                          cell_pattern);
         cell != std::sregex_iterator(); ++cell) {
      SheetCell read;
      read.text = std::regex_replace(std::string((*cell)[2]), tag_pattern, "");
      const std::string attributes = (*cell)[1];
      std::smatch value;
      if (std::regex_search(attributes, value, value_pattern))
        read.value = value[1];
      cells.push_back(read);
    }
    rows.push_back(cells);
  }
  return rows;
}

// LibreOffice Calc opens the file as CSV (comma, quote, UTF-8) and finds
// the text, the numbers and the dates where they belong.
TEST_F(StudentHistoryTest, CalcReadsTheFileBack) {
  const std::vector<HistoryWork> works = {
      {Cp("Őry Ödön"), kMarch15, Cp("C:\\ETALON\\alma, körte.rtf"), true, 1210,
       3, 121, 4, ""},
      {"=1+1", {2023, 12, 30}, "level.rtf", false, 58, 1, 0, 0, "AB1"},
  };
  const fs::path csv = folder_ / "tortenet.csv";
  ASSERT_TRUE(WriteHistoryCsv(csv, works).ok());
  const test::ProcessResult result = test::RunProcess(
      "/usr/bin/soffice",
      {"-env:UserInstallation=file://" + (folder_ / "profile").string(),
       "--headless", "--infilter=CSV:44,34,76,1", "--convert-to", "html",
       "--outdir", (folder_ / "out").string(), csv.string()},
      folder_);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  std::ifstream in(folder_ / "out" / "tortenet.html", std::ios::binary);
  const std::string html{std::istreambuf_iterator<char>(in), {}};
  const std::vector<std::vector<SheetCell>> rows = SheetRows(html);
  ASSERT_EQ(rows.size(), 3u) << html;
  ASSERT_EQ(rows[0].size(), std::size(kHistoryCsvColumns));
  EXPECT_EQ(rows[0][6].text, "Hibaezrel\xC3\xA9k (\xE2\x80\xB0)");
  ASSERT_EQ(rows[1].size(), rows[0].size());
  EXPECT_EQ(rows[1][0].text,
            "\xC5\x90ry \xC3\x96"
            "d\xC3\xB6n");
  // 2024-03-15 is day 45366 of Calc's calendar: a date, not a text.
  EXPECT_EQ(rows[1][1].value, "45366");
  EXPECT_EQ(rows[1][2].text, "C:\\ETALON\\alma, k\xC3\xB6rte.rtf");
  EXPECT_EQ(rows[1][3].text, "igen");
  EXPECT_EQ(rows[1][4].value, "1210");
  EXPECT_EQ(rows[1][6].value, "2.48");
  EXPECT_EQ(rows[1][7].value, "910");
  EXPECT_EQ(rows[1][8].value, "121");
  EXPECT_EQ(rows[1][9].value, "4");
  // The formula stayed text, the empty cells empty, the code a text.
  EXPECT_EQ(rows[2][0].text, "'=1+1");
  EXPECT_EQ(rows[2][0].value, "");
  EXPECT_EQ(rows[2][1].value, "45290");
  EXPECT_EQ(rows[2][8].value, "");
  EXPECT_EQ(rows[2][10].text, "AB1");
}

}  // namespace
}  // namespace billora
