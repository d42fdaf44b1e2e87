// The results boards of a running server: one category at a time in board
// order, its pages and links, and query values that must never hurt it.
// The rows are written into the server's database beside it, as uploads
// would leave them.

#include <memory>
#include <regex>

#include "server/lib/pages/board_text.h"
#include "server/lib/pages/html.h"
#include "server/lib/pages/results_page.h"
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

// Whatever was stored, even before uploads were checked (rows written
// straight into the database here: huge names, marks and categories, and
// hundreds of categories), a page shows at most 50 rows, 20 categories and
// texts of 50 characters.
TEST_F(ResultsBoards, APageStaysSmallWhateverWasStored) {
  std::string huge;
  while (huge.size() < 20000) huge += "\"<&Ő𝄞";
  for (int n = 0; n < 60; ++n) {
    SubmissionRecord s;
    s.page = "practice";
    s.kind = "full";
    s.name = "x";
    s.received_at = "2026-03-15 09:05:07";
    ResultRecord r;
    r.board = "practice";
    r.upload_id = "GY-" + std::to_string(n);
    r.rank = 2;
    r.name = huge;
    r.category = "A" + huge;
    r.marks = std::string(100000, 'L');
    r.language = "magyar";
    r.net_keystrokes = 1000 + n;
    s.result = r;
    ASSERT_TRUE(store_->Save(s));
  }
  for (int n = 0; n < 300; ++n) {
    AddRows("practice", "K" + std::to_string(1000 + n) + huge.substr(0, 2000),
            "Diák" + std::to_string(n), 1);
  }
  const std::string page = Page("/eredmenyek/gyakorlas");
  EXPECT_LT(page.size(), kMaxBoardPageBytes);
  EXPECT_EQ(Table(page).size(), 50u);
  // The cut texts: 50 characters of the name, the first group of the
  // categories and a link to the next.
  const std::string cut_name = HtmlEscape(CutToCharacters(huge, 50));
  EXPECT_NE(page.find("<td>" + cut_name + "</td>"), std::string::npos);
  EXPECT_NE(page.find("1–20. / 301 kategória"), std::string::npos);
  const std::smatch next = [&] {
    std::smatch match;
    std::regex_search(page, match,
                      std::regex("<a href=\"([^\"]*)\">További kategóriák"));
    return match;
  }();
  ASSERT_FALSE(next.empty());
  // The link names the next group's first category by its cut label, and
  // the board finds it by that.
  std::string link = next[1].str();
  link = std::regex_replace(link, std::regex("&amp;"), "&");
  const std::string second = Page(link);
  EXPECT_LT(second.size(), kMaxBoardPageBytes);
  EXPECT_NE(second.find("21–40. / 301 kategória"), std::string::npos);
  EXPECT_NE(second.find("<strong>K1019"), std::string::npos);
  EXPECT_EQ(Table(second).size(), 1u);
}

// An upload names one of the content's categories or none of its own: a
// made-up category is refused, and a long name is kept at 50 characters.
TEST_F(ResultsBoards, UploadsKeepToTheContentsCategoriesAndNameLength) {
  const auto upload = [&](const std::string& student,
                          const std::string& category) {
    const std::string line = student + " (GY-00000001)-magyar-" + category;
    return Client().Post(
        "/feltoltes/gyakorlas",
        httplib::Params{
            {"email", "gyakorlas@billora.hu"},
            // The field is cut by the client; the message has it whole.
            {"name", CutToCharacters(line, 50)},
            {"message",
             "\r\nNettó leütés:1000 (1000/0), 100 leütés percenként\r\n"
             "10p\r\n" +
                 line}});
  };
  const httplib::Result made_up =
      upload("Kiss Anna", "SAJAT" + std::string(5000, 'K'));
  ASSERT_TRUE(made_up);
  EXPECT_EQ(made_up->status, 422);
  EXPECT_NE(made_up->body.find("SAJATKKK"), std::string::npos);
  EXPECT_LT(made_up->body.size(), 4096u);
  EXPECT_EQ(SubmissionCount(), 0);

  std::string long_name;
  for (int i = 0; i < 40; ++i) long_name += "Ékes ";
  const httplib::Result kept = upload(long_name, "KOZ");
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->status, 200) << kept->body;
  const auto rows =
      Table(Page("/eredmenyek/gyakorlas?kategoria=K%C3%B6z%C3%A9piskola"));
  ASSERT_EQ(rows.size(), 1u);
  std::string fifty;
  for (int i = 0; i < 10; ++i) fifty += "Ékes ";
  EXPECT_EQ(rows[0].second, fifty);
}

// A client that takes gzip gets the page compressed, the same page.
TEST_F(ResultsBoards, APageIsCompressedForAClientThatTakesGzip) {
  AddRows("practice", "Felnőtt", "Felnőtt", 40);
  const std::string plain = Page("/eredmenyek/gyakorlas");
  httplib::Client client = Client();
  const httplib::Result gzip = client.Get(
      "/eredmenyek/gyakorlas", {{"Accept-Encoding", "gzip, deflate, br"}});
  ASSERT_TRUE(gzip);
  EXPECT_EQ(gzip->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(gzip->body, plain);  // the client inflated it
  const httplib::Result csv =
      client.Get("/eredmenyek/gyakorlas.csv", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(csv);
  EXPECT_EQ(csv->get_header_value("Content-Encoding"), "gzip");
  // Brotli alone is not made: the page comes plain.
  const httplib::Result brotli =
      client.Get("/eredmenyek/gyakorlas", {{"Accept-Encoding", "br"}});
  ASSERT_TRUE(brotli);
  EXPECT_EQ(brotli->get_header_value("Content-Encoding"), "");
  EXPECT_EQ(brotli->body, plain);
}

}  // namespace
}  // namespace billora::test
