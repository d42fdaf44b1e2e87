// Nothing that an upload carries may act on a board's reader: every text
// column of both boards, on the page and in the CSV, is escaped and free of
// direction overrides, invisible characters and controls; a CSV cell never
// starts a formula.

#include <httplib.h>

#include <memory>

#include "engine/online/upload_channel.h"
#include "server/lib/pages/board_csv.h"
#include "server/lib/pages/board_text.h"
#include "server/lib/pages/results_page.h"
#include "server/lib/store/store.h"
#include "tests/server/server_fixture.h"
#include "tests/server/work_upload.h"

namespace billora::test {
namespace {

const std::string kScript = "<script>alert(1)</script>";
const std::string kImage = "\"><img src=x onerror=alert(1)>";
// An override that would show "evil.exe" as "exe.live", an isolate, a
// zero-width space, a byte order mark, a soft hyphen and a C1 control.
const std::string kInvisible =
    "\u202Eexe.live\u202C\u2066x\u2069\u200By\uFEFF\u00AD\u0085z";

// The code points of `utf8` that a board must not show; `allowed` are the
// line ends of the format itself.
std::vector<std::uint32_t> HiddenCodePoints(const std::string& utf8,
                                            std::string_view allowed) {
  std::vector<std::uint32_t> found;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                                             : 4;
    char32_t c = length == 1   ? lead
                 : length == 2 ? lead & 0x1F
                 : length == 3 ? lead & 0x0F
                               : lead & 0x07;
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    if (IsHiddenOnBoards(c) &&
        allowed.find(static_cast<char>(c)) == std::string_view::npos) {
      found.push_back(c);
    }
    i += length;
  }
  return found;
}

TEST(BoardText, KeepsTextAndDropsWhatCannotBeSeen) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"Hungarian letters", "Őri Ödön, Árvíztűrő", "Őri Ödön, Árvíztűrő"},
      {"markup stays for the escaping", kScript, kScript},
      {"bidi override and pop", "a\u202Eb\u202Cc", "abc"},
      {"every embedding and override", "\u202A\u202B\u202C\u202D\u202Ex", "x"},
      {"isolates", "\u2066\u2067\u2068\u2069x", "x"},
      {"marks and zero widths", "\u200B\u200C\u200D\u200E\u200Fx", "x"},
      {"word joiner and invisible operators", "\u2060\u2061\u2062\u2063\u2064x",
       "x"},
      {"byte order mark, soft hyphen, Mongolian separator",
       "\uFEFFa\u00ADb\u180Ec", "abc"},
      {"Arabic letter mark and a tag character", "a\u061Cb\U000E0041c", "abc"},
      {"C0 controls", std::string("a\x01\x1B[31mb\x7F", 9) + "c", "a[31mbc"},
      {"NUL", std::string("a\0b", 3), "ab"},
      {"C1 controls", "a\u0085b\u009Bc", "abc"},
      {"line ends and tabs become spaces", "a\tb\r\nc\u2028d", "a b  c d"},
      {"a broken sequence is shown as such", "a\xC3(b\xFF", "a\uFFFD(b\uFFFD"},
      {"an overlong slash", "\xC0\xAF", "\uFFFD\uFFFD"},
      {"a surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"a cut-off sequence at the end", "ab\xE2\x80", "ab\uFFFD\uFFFD"},
      {"emoji and CJK stay", "\U0001F600 漢字", "\U0001F600 漢字"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoardText(c.in), c.out) << c.what;
  }
}

TEST(BoardText, EveryFormatCharacterIsHidden) {
  // Unicode's format characters (general category Cf), all of them.
  const std::vector<std::pair<char32_t, char32_t>> format = {
      {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},
      {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
      {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},
      {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
      {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
      {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
      {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
  };
  for (const auto& [first, last] : format) {
    for (char32_t c = first; c <= last; ++c) {
      EXPECT_TRUE(IsHiddenOnBoards(c)) << std::hex << std::uint32_t{c};
    }
  }
  for (char32_t c = 0; c < 0x20; ++c) EXPECT_TRUE(IsHiddenOnBoards(c));
  for (char32_t c = 0x7F; c <= 0x9F; ++c) EXPECT_TRUE(IsHiddenOnBoards(c));
  for (const char32_t c : {U' ', U'a', U'~', U'\u00A0', U'\u00E9', U'\u0151',
                           U'\u2013', U'\u20AC', U'\uFFFD', U'\U0001F600'}) {
    EXPECT_FALSE(IsHiddenOnBoards(c)) << std::hex << std::uint32_t{c};
  }
}

TEST(BoardCsv, CellsAreQuotedAndNeverStartAFormula) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"Kiss Anna", "Kiss Anna"},
      {"Kiss, Anna", "\"Kiss, Anna\""},
      {"Kiss \"Anna\"", "\"Kiss \"\"Anna\"\"\""},
      {"=1+2", "'=1+2"},
      {"+36 1 234", "'+36 1 234"},
      {"-2", "'-2"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"=HYPERLINK(\"http://x\",\"y\")",
       "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"\t=1", "' =1"},
      // What hid the formula is gone first.
      {"\u202E=1", "'=1"},
      {"\u200B@x", "'@x"},
      {"a=1", "a=1"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvTextCell(c.in), c.out) << c.in;
}

TEST(BoardCsv, HasTheMarkTheHeaderAndPlacesPerCategory) {
  auto row = [](std::string category, std::string name,
                std::optional<std::int64_t> net, std::string check,
                std::string stated = "") {
    ResultRow r;
    r.record.category = std::move(category);
    r.record.name = std::move(name);
    r.record.upload_id = "GY-1";
    r.record.language = "nemet";
    r.record.net_keystrokes = net;
    r.record.keystrokes = 1534;
    r.record.errors = 3;
    if (check != "preliminary") r.record.grade = 4;
    r.record.speed = 153;
    r.record.minutes = 10;
    r.record.marks = "RL";
    r.record.figures_check = std::move(check);
    r.record.stated_figures = std::move(stated);
    r.uploaded_at = "2026-03-15 09:05:07";
    return r;
  };
  EXPECT_EQ(BoardCsv({row("Felnőtt", "Kiss, Anna", 1234, "checked"),
                      row("Felnőtt", "Nagy Béla", std::nullopt, "preliminary"),
                      row("Középiskola", "Őri Ödön", 900, "differs",
                          "99999 (5/0), 5"),
                      row("Középiskola", "Kő Ede", 800, "unchecked")}),
            "\xEF\xBB\xBF"
            "Kategória,Helyezés,Név,Azonosító,Nyelv,Leütés,Hiba,Nettó leütés,"
            "Osztályzat,Leütés/perc,Perc,Jelölés,Ellenőrzés,Beküldött adatok,"
            "Feltöltve\r\n"
            "Felnőtt,1,\"Kiss, Anna\",GY-1,német,1534,3,1234,4,153,10,RL,"
            "ellenőrzött,,2026-03-15 09:05:07\r\n"
            "Felnőtt,2,Nagy Béla,GY-1,német,1534,3,,,153,10,RL,előzetes,,"
            "2026-03-15 09:05:07\r\n"
            "Középiskola,1,Őri Ödön,GY-1,német,1534,3,900,4,153,10,RL,"
            "eltér a beküldöttől,\"99999 (5/0), 5\",2026-03-15 09:05:07\r\n"
            "Középiskola,2,Kő Ede,GY-1,német,1534,3,800,4,153,10,RL,"
            "nem ellenőrzött,,2026-03-15 09:05:07\r\n");
  EXPECT_EQ(BoardCsv({}),
            "\xEF\xBB\xBF"
            "Kategória,Helyezés,Név,Azonosító,Nyelv,Leütés,Hiba,Nettó leütés,"
            "Osztályzat,Leütés/perc,Perc,Jelölés,Ellenőrzés,Beküldött adatok,"
            "Feltöltve\r\n");
}

// A full upload's message as a client that is not the program could send
// it: UTF-8 throughout, so that any character reaches the server.
std::string ResultMessage(const std::string& name_line) {
  return "\r\nNettó leütés: 1234 (1534/3), 153 leütés percenként\r\n"
         "A szöveg.\r\n10p\r\n" +
         name_line + "\r\n";
}

class BoardTextSafety : public ServerFixture {
 protected:
  // Every category page of the board and its CSV, as a reader gets them.
  std::string EveryPage(const std::string& path) {
    Expected<std::unique_ptr<Store>> store = Store::Open(database_.string());
    EXPECT_TRUE(store) << store.error();
    if (!store) return {};
    const std::string board =
        path == "/eredmenyek/verseny" ? "competition" : "practice";
    std::string pages;
    for (const std::string& category : (*store)->BoardCategories(board)) {
      const httplib::Result page = Get(BoardPageLink(path, category, 1));
      EXPECT_TRUE(page && page->status == 200) << category;
      if (page) pages += page->body;
    }
    return pages;
  }

  std::string Csv(const std::string& path) {
    const httplib::Result csv = Get(path + ".csv");
    EXPECT_TRUE(csv && csv->status == 200) << path;
    if (!csv) return {};
    EXPECT_EQ(csv->get_header_value("Content-Type"), "text/csv; charset=utf-8");
    return csv->body;
  }

  // The probes came through escaped and visible, nothing hidden is left,
  // and the CSV has them too.
  void ExpectSafe(const std::string& path, const std::string& column,
                  int probes_in_csv) {
    SCOPED_TRACE(path + " " + column);
    const std::string html = EveryPage(path);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_EQ(html.find("onerror=alert(1)>"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"),
              std::string::npos);
    EXPECT_NE(html.find("&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"),
              std::string::npos);
    EXPECT_NE(html.find("exe.livexyz"), std::string::npos);
    EXPECT_EQ(HiddenCodePoints(html, "\n"), std::vector<std::uint32_t>{});

    const std::string csv = Csv(path);
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF"));  // the one byte order mark
    EXPECT_EQ(HiddenCodePoints(csv.substr(3), "\r\n"),
              std::vector<std::uint32_t>{});
    std::size_t found = 0;
    for (std::size_t at = csv.find("exe.livexyz"); at != std::string::npos;
         at = csv.find("exe.livexyz", at + 1)) {
      ++found;
    }
    EXPECT_EQ(found, static_cast<std::size_t>(probes_in_csv));
    EXPECT_NE(csv.find("<script>alert(1)</script>"), std::string::npos);
    EXPECT_NE(csv.find("\"\"><img src=x onerror=alert(1)>"), std::string::npos);
  }
};

TEST_F(BoardTextSafety, ProbesThroughEveryColumnAnUploadFills) {
  // The name line's parts that reach a board: the name (50 characters of
  // it, so each probe goes in a name of its own) and the upload ID. The
  // category must be one of the content's, and the language and the marks
  // are read only when they are known words and capitals.
  const std::string script_probe = "K" + kScript + kInvisible;
  const std::string image_probe = "K" + kImage + kInvisible;
  // An upload ID holds no space and no parenthesis, and 32 bytes at most.
  const std::string id_probe = "\u202Eexe.live\u202Cxy\u200Bz<i>";
  struct Column {
    const char* what;
    std::string student;
    std::string upload_id;
    std::string category;
  };
  const Column columns[] = {
      {"name", script_probe, "GY-00000001", "KOZ"},
      {"name", image_probe, "GY-00000002", "KOZ"},
      {"upload ID", "Kiss Anna", id_probe, "KOZ"},
      {"a formula", "=1+2 @x", "GY-00000003", "KOZ"},
  };
  for (const Column& c : columns) {
    const std::string name_line =
        c.student + " (" + c.upload_id + ")-magyar-" + c.category;
    const httplib::Result result =
        Client().Post("/feltoltes/gyakorlas",
                      httplib::Params{{"email", kPracticeSenderEmail},
                                      {"name", name_line},
                                      {"message", ResultMessage(name_line)}});
    ASSERT_TRUE(result) << c.what;
    ASSERT_EQ(result->status, 200) << c.what << result->body;
  }
  // A made-up category never reaches a board.
  const std::string made_up = "Kiss Anna (GY-00000005)-magyar-" + script_probe;
  const httplib::Result refused =
      Client().Post("/feltoltes/gyakorlas",
                    httplib::Params{{"email", kPracticeSenderEmail},
                                    {"name", "x"},
                                    {"message", ResultMessage(made_up)}});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 422);
  // The competition board, through proven uploads of listed contestants.
  for (const auto& [id, probe] :
       {std::pair{"VA1234", script_probe}, {"VB2025", image_probe}}) {
    const std::string name = probe + " (" + std::string(id) + ")-v-magyar-KOZ";
    const std::string message = ResultMessage(name);
    const httplib::Result competition =
        Client().Post("/feltoltes/verseny",
                      httplib::Params{{"email", kCompetitionSenderEmail},
                                      {"name", name},
                                      {"message", message},
                                      {"proof", Proof(id, name, message)}});
    ASSERT_TRUE(competition);
    ASSERT_EQ(competition->status, 200) << competition->body;
  }
  EXPECT_EQ(QueryNumber("SELECT count(*) FROM results"), 6)
      << server_->ErrorOutput();

  // Names on the page; the upload ID only in the CSV.
  ExpectSafe("/eredmenyek/gyakorlas", "uploads", 3);
  ExpectSafe("/eredmenyek/verseny", "uploads", 2);
  // A formula that a name carried stays text in the CSV.
  EXPECT_NE(Csv("/eredmenyek/gyakorlas").find(",'=1+2 @x,"), std::string::npos);
}

TEST_F(BoardTextSafety, ProbesThroughEveryTextColumnOfTheStore) {
  // Columns an upload cannot fill with free text today (language, marks,
  // time) are still shown only escaped and cleaned. A cell shows 50
  // characters: each probe goes in a row of its own.
  Expected<std::unique_ptr<Store>> opened = Store::Open(database_.string());
  ASSERT_TRUE(opened) << opened.error();
  Store& store = **opened;
  const std::vector<std::string> columns = {"name",  "category",  "language",
                                            "marks", "upload_id", "time"};
  int n = 0;
  for (const std::string& probe : {kScript + kInvisible, kImage + kInvisible})
    for (const char* board : {"practice", "competition"}) {
      for (const std::string& column : columns) {
        SubmissionRecord s;
        s.page = board;
        s.kind = "full";
        s.name = "x";
        s.received_at = column == "time" ? probe : "2026-03-15 09:05:07";
        ResultRecord r;
        r.board = board;
        r.rank = 2;
        r.upload_id =
            column == "upload_id" ? probe : "ID-" + std::to_string(++n);
        r.name = column == "name" ? probe : "Kiss Anna";
        r.category = column == "category" ? probe : "Középiskola";
        r.language = column == "language" ? probe : "magyar";
        r.marks = column == "marks" ? probe : "";
        r.net_keystrokes = 1000;
        s.result = r;
        ASSERT_TRUE(store.Save(s)) << column;
      }
    }
  // On the page every column but the upload ID; in the CSV all six.
  ExpectSafe("/eredmenyek/gyakorlas", "store", 12);
  ExpectSafe("/eredmenyek/verseny", "store", 12);
  const std::string csv = Csv("/eredmenyek/gyakorlas");
  EXPECT_NE(csv.find(",\"\"\"><img src=x onerror=alert(1)>exe.livexyz\","),
            std::string::npos);
}

}  // namespace
}  // namespace billora::test
