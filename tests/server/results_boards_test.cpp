// The results boards of a running server: one category at a time in board
// order, its pages and links, and query values that must never hurt it.
// The rows are written into the server's database beside it, as uploads
// would leave them.

#include <memory>
#include <regex>

#include "server/lib/store/store.h"
#include "tests/server/server_fixture.h"

namespace billora::test {
namespace {

class ResultsBoards : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    Expected<std::unique_ptr<Store>> store = Store::Open(database_.string());
    ASSERT_TRUE(store) << store.error();
    store_ = std::move(*store);
  }

  // `count` results in `category`, the n-th (from 1) with 10000 - n net
  // keystrokes, so that board order is the order of n.
  void AddRows(const std::string& board, const std::string& category,
               const std::string& prefix, int count) {
    for (int n = 1; n <= count; ++n) {
      SubmissionRecord s;
      s.page = board;
      s.kind = "full";
      s.name = prefix + std::to_string(n);
      s.received_at = "2026-03-15 09:05:07";
      ResultRecord r;
      r.board = board;
      r.upload_id = prefix + "-" + std::to_string(n);
      r.rank = 2;
      r.name = prefix + " " + std::to_string(n) + ".";
      r.category = category;
      r.language = "nemet";
      r.net_keystrokes = 10000 - n;
      r.errors = n % 7;
      r.keystrokes = 10000 - n + 100 * (n % 7);
      s.result = r;
      ASSERT_TRUE(store_->Save(s));
    }
  }

  // The places and names of the table's rows, in order.
  std::vector<std::pair<int, std::string>> Table(const std::string& html) {
    std::vector<std::pair<int, std::string>> rows;
    const std::regex row("<tr><td class=\"n\">([0-9]+)</td><td>([^<]*)</td>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), row);
         it != std::sregex_iterator(); ++it) {
      rows.emplace_back(std::stoi((*it)[1].str()), (*it)[2].str());
    }
    return rows;
  }

  std::string Page(const std::string& path) {
    const httplib::Result result = Get(path);
    EXPECT_TRUE(result) << path;
    if (!result) return {};
    EXPECT_EQ(result->status, 200) << path;
    return result->body;
  }

  std::unique_ptr<Store> store_;
};

TEST_F(ResultsBoards, AnEmptyBoardSaysSo) {
  const std::string html = Page("/eredmenyek/verseny");
  EXPECT_NE(html.find("Még nincs feltöltött eredmény."), std::string::npos);
  EXPECT_EQ(html.find("<table>"), std::string::npos);
}

TEST_F(ResultsBoards, OneCategoryAPageWithPlacesAcrossPages) {
  AddRows("practice", "Középiskola", "Diák", 120);
  AddRows("practice", "Felnőtt", "Felnőtt", 3);
  AddRows("competition", "Középiskola", "Versenyző", 2);

  // Without a query: the first category in label order, its first page.
  const std::string first = Page("/eredmenyek/gyakorlas");
  auto rows = Table(first);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::pair<int, std::string>{1, "Felnőtt 1."}));
  EXPECT_EQ(rows[2], (std::pair<int, std::string>{3, "Felnőtt 3."}));
  EXPECT_NE(first.find("<strong>Felnőtt</strong>"), std::string::npos);
  EXPECT_NE(first.find("<a href=\"/eredmenyek/gyakorlas?kategoria="
                       "K%C3%B6z%C3%A9piskola\">Középiskola</a>"),
            std::string::npos);
  // One page: no pager.
  EXPECT_EQ(first.find(". oldal /"), std::string::npos);
  EXPECT_EQ(first.find("Következő oldal"), std::string::npos);
  EXPECT_EQ(first.find("Versenyző"), std::string::npos);
  // The language of every row, and the board's CSV.
  EXPECT_NE(first.find("<td>német</td>"), std::string::npos);
  EXPECT_NE(first.find("href=\"/eredmenyek/gyakorlas.csv\""),
            std::string::npos);

  const std::string category =
      "/eredmenyek/gyakorlas?kategoria=K%C3%B6z%C3%A9piskola";
  rows = Table(Page(category));
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_EQ(rows.front(), (std::pair<int, std::string>{1, "Diák 1."}));
  EXPECT_EQ(rows.back(), (std::pair<int, std::string>{50, "Diák 50."}));

  const std::string second = Page(category + "&oldal=2");
  rows = Table(second);
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_EQ(rows.front(), (std::pair<int, std::string>{51, "Diák 51."}));
  EXPECT_EQ(rows.back(), (std::pair<int, std::string>{100, "Diák 100."}));
  EXPECT_NE(second.find("2. oldal / 3"), std::string::npos);
  EXPECT_NE(second.find("<a href=\"/eredmenyek/gyakorlas?kategoria="
                        "K%C3%B6z%C3%A9piskola\">« Előző oldal</a>"),
            std::string::npos);
  EXPECT_NE(second.find("<a href=\"/eredmenyek/gyakorlas?kategoria="
                        "K%C3%B6z%C3%A9piskola&amp;oldal=3\">Következő "
                        "oldal »</a>"),
            std::string::npos);

  const std::string last = Page(category + "&oldal=3");
  rows = Table(last);
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows.back(), (std::pair<int, std::string>{120, "Diák 120."}));
  EXPECT_EQ(last.find("Következő oldal"), std::string::npos);
  EXPECT_NE(last.find("oldal=2\">« Előző oldal"), std::string::npos);
}

TEST_F(ResultsBoards, BadQueryValuesGiveASanePage) {
  AddRows("practice", "Felnőtt", "Felnőtt", 2);
  AddRows("practice", "Középiskola", "Diák", 60);
  const std::string k = "kategoria=K%C3%B6z%C3%A9piskola";
  struct Case {
    std::string query;
    int first_place;
    std::string first_name;
  };
  const Case cases[] = {
      {k + "&oldal=abc", 1, "Diák 1."},
      {k + "&oldal=-1", 1, "Diák 1."},
      {k + "&oldal=0", 1, "Diák 1."},
      {k + "&oldal=", 1, "Diák 1."},
      {k + "&oldal=2abc", 1, "Diák 1."},
      {k + "&oldal=1e3", 1, "Diák 1."},
      {k + "&oldal=%00", 1, "Diák 1."},
      {k + "&oldal=+2", 1, "Diák 1."},
      {k + "&oldal=02", 51, "Diák 51."},
      // Beyond the last page: the last page.
      {k + "&oldal=3", 51, "Diák 51."},
      {k + "&oldal=999999999999", 51, "Diák 51."},
      {k + "&oldal=99999999999999999999999999999", 51, "Diák 51."},
      {k + "&oldal=9223372036854775808", 51, "Diák 51."},
      {k + "&oldal=2&oldal=1", 51, "Diák 51."},
      // An unknown or malformed category: the first one.
      {"kategoria=Nincs", 1, "Felnőtt 1."},
      {"kategoria=", 1, "Felnőtt 1."},
      {"kategoria=%ZZ", 1, "Felnőtt 1."},
      {"kategoria=K%C3%B6z%C3%A9piskola%00", 1, "Felnőtt 1."},
      {"kategoria=K%F6z%E9piskola", 1, "Felnőtt 1."},
      {"kategoria=%27%20OR%201%3D1--", 1, "Felnőtt 1."},
      {"kategoria=" + std::string(5000, 'x'), 1, "Felnőtt 1."},
      {"oldal=2", 1, "Felnőtt 1."},
  };
  for (const Case& c : cases) {
    const std::string html = Page("/eredmenyek/gyakorlas?" + c.query);
    const auto rows = Table(html);
    ASSERT_FALSE(rows.empty()) << c.query.substr(0, 80);
    EXPECT_EQ(rows.front(),
              (std::pair<int, std::string>{c.first_place, c.first_name}))
        << c.query.substr(0, 80);
  }
  EXPECT_TRUE(server_->Running());
}

TEST_F(ResultsBoards, RealUploadsLandInTheirCategoryByNetKeystrokes) {
  // The board order through the whole way: upload pages, analysis, store.
  struct Row {
    const char* student;
    const char* upload_id;
    const char* category;
    int keystrokes;
    int errors;
  };
  const Row rows[] = {
      {"Lassú Lajos", "GY-00000001", "KOZ", 1200, 1},    // net 1100
      {"Gyors Gizella", "GY-00000002", "KOZ", 2500, 2},  // net 2300
      {"Felnőtt Ferenc", "GY-00000003", "FELN", 3000, 0},
      {"Pontos Piroska", "GY-00000004", "KOZ", 1300, 2},  // net 1100
  };
  for (const Row& row : rows) {
    const std::string net = std::to_string(row.keystrokes - 100 * row.errors);
    const std::string message =
        "\r\nNettó leütés:" + net + " (" + std::to_string(row.keystrokes) +
        "/" + std::to_string(row.errors) +
        "), 150 leütés percenként\r\n10p\r\n" + row.student + " (" +
        row.upload_id + ")-magyar-" + row.category;
    const httplib::Result result =
        Client().Post("/feltoltes/gyakorlas",
                      httplib::Params{{"email", "gyakorlas@billora.hu"},
                                      {"name", std::string(row.student) + " (" +
                                                   row.upload_id + ")-magyar-" +
                                                   row.category},
                                      {"message", message}});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
  }
  const auto table =
      Table(Page("/eredmenyek/gyakorlas?kategoria=K%C3%B6z%C3%A9piskola"));
  EXPECT_EQ(
      table,
      (std::vector<std::pair<int, std::string>>{
          {1, "Gyors Gizella"}, {2, "Lassú Lajos"}, {3, "Pontos Piroska"}}));
}

}  // namespace
}  // namespace billora::test
