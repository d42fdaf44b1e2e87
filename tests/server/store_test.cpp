// The store's semantics, the same on every backend: which upload a board
// row keeps, the first marker, results stored once, the boards' order and
// pages, and the quota of stored bytes.

#include "server/lib/store/store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/server/store_backends.h"
#include "tests/support/scratch_folder.h"

// The uploads below name only the fields that matter to each test; the
// others keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace billora::test {
namespace {

// Each field feeds one part of the records that Record builds. The defaults describe a full (rank
// 2) practice upload by Kiss Anna in Középiskola with 1234 net keystrokes and 3 errors. An empty
// writer saves a row that has no writer, and an unset marker_id saves no marker.
struct Upload {
  std::string board = "practice";
  std::string upload_id = "GY-00000001";
  std::string writer;
  int rank = 2;
  std::string name = "Kiss Anna";
  std::string category = "Középiskola";
  // An unset net leaves both keystrokes and net_keystrokes of the result empty, and the message
  // then reads 0.
  std::optional<std::int64_t> net = 1234;
  std::optional<std::int64_t> errors = 3;
  std::string marks;
  std::string digest;
  std::optional<std::string> marker_id;
  std::optional<std::int64_t> grade;
  std::string figures_check;
  std::string stated_figures;
};

// Builds the submission together with its result, the way the server would store an upload. Rank 1
// becomes kind "short" and any other rank becomes "full". The name imitates the client's name
// line, e.g. "Kiss Anna (GY-00000001)-magyar-KOZ".
SubmissionRecord Record(const Upload& u) {
  SubmissionRecord s;
  s.page = u.board;
  s.kind = u.rank == 1 ? "short" : "full";
  s.email = "gyakorlas@billora.hu";
  s.name = u.name + " (" + u.upload_id + ")-magyar-KOZ";
  // The message's length counts towards stored bytes, so an upload without net still adds the
  // bytes of "0".
  s.message = "Nettó leütés: " + std::to_string(u.net.value_or(0));
  s.remote_address = "127.0.0.1";
  s.received_at = "2026-03-15 09:05:07";
  s.digest = u.digest;
  ResultRecord r;
  r.board = u.board;
  r.upload_id = u.upload_id;
  r.writer = u.writer;
  r.rank = u.rank;
  r.name = u.name;
  r.category = u.category;
  r.language = "magyar";
  // Gross keystrokes are derived as net + 300, so the default 1234 comes back as 1534, as
  // RowsComeBackWithEveryField checks.
  r.keystrokes =
      u.net ? std::optional<std::int64_t>(*u.net + 300) : std::nullopt;
  r.errors = u.errors;
  r.net_keystrokes = u.net;
  r.speed = 150;
  r.minutes = 10;
  r.marks = u.marks;
  r.grade = u.grade;
  r.figures_check = u.figures_check;
  r.stated_figures = u.stated_figures;
  // Set only on the practice board. The first test's table shows the effect: on practice a
  // same-rank upload replaces the row, while on competition only a higher rank does.
  r.replaces_same_rank = u.board == "practice";
  s.result = r;
  // Only uploads with a marker id carry marker text, built from the upload's name, e.g. "írt: Kiss
  // Anna".
  if (u.marker_id) {
    s.marker_id = u.marker_id;
    s.marker_text = "írt: " + u.name;
  }
  return s;
}

// Predicts what a save adds to StoredBytes, which counts only email, name and message.
// std::string::size counts bytes, not letters, so accented names weigh more than their length.
std::int64_t Bytes(const SubmissionRecord& s) {
  return static_cast<std::int64_t>(s.email.size() + s.name.size() +
                                   s.message.size());
}

// Keeps the order of the rows, so comparing with an expected vector checks order as well as
// content.
std::vector<std::string> Names(const std::vector<ResultRow>& rows) {
  std::vector<std::string> names;
  for (const ResultRow& row : rows) names.push_back(row.record.name);
  return names;
}

// Runs every test once per backend from StoreBackends, each on a fresh location inside its own
// scratch folder.
class StoreTest : public testing::TestWithParam<StoreBackend> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.path().empty());
    location_ = GetParam().new_location(temp_.path());
    // A backend that gives no location cannot run here, and its tests are skipped rather than
    // failed.
    if (location_.empty()) GTEST_SKIP() << GetParam().name << " not available";
    Reopen();
  }

  // The old store is released before the new one opens the same location. The default options set
  // no quota, as the end of the quota test relies on. Counts kept in the store survive a reopen.
  void Reopen(StoreOptions options = {}) {
    store_.reset();
    Expected<std::unique_ptr<Store>> opened = Store::Open(location_, options);
    // A fatal assertion returns only from Reopen. When it fails inside SetUp, gtest still stops
    // the test before its body runs.
    ASSERT_TRUE(opened) << opened.error();
    store_ = std::move(*opened);
  }

  // A failed save is recorded as a failure and yields -1, so tests that compare ids still get a
  // value to compare.
  std::int64_t Save(const Upload& u) {
    const Expected<std::int64_t> id = store_->Save(Record(u));
    EXPECT_TRUE(id) << id.error();
    return id ? *id : -1;
  }

  // Offset 0 and limit 100 cover every row these tests store, so the default call returns a whole
  // category.
  std::vector<ResultRow> Category(const std::string& board,
                                  const std::string& category,
                                  std::int64_t offset = 0, int limit = 100) {
    return store_->Board({board, category, offset, limit}).rows;
  }

  // Members are destroyed in reverse order, so the store closes before the scratch folder holding
  // its files goes away.
  ScratchFolder temp_{"billora-server-test"};
  std::string location_;
  std::unique_ptr<Store> store_;
};

// Each case saves two uploads with one upload id, then reads which one the single row kept. For
// example, competition 2→2 keeps "Első" with 1000 net, because equal rank does not replace there.
TEST_P(StoreTest, ARowKeepsTheUploadItsBoardsRuleChooses) {
  // Practice: the same or a higher rank replaces; competition: only higher.
  struct Case {
    const char* board;
    int first_rank;
    int second_rank;
    bool replaced;
  };
  const Case cases[] = {
      {"practice", 1, 2, true},     {"practice", 2, 2, true},
      {"practice", 2, 1, false},    {"competition", 1, 2, true},
      {"competition", 2, 2, false}, {"competition", 2, 1, false},
      {"competition", 1, 1, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    // All cases share one store, so each case uses its own id (ID-1 to ID-7) to keep its row apart
    // from the others.
    const std::string id = "ID-" + std::to_string(++n);
    Upload first{.board = c.board,
                 .upload_id = id,
                 .rank = c.first_rank,
                 .name = "Első",
                 .net = 1000};
    Upload second = first;
    second.rank = c.second_rank;
    second.name = "Második";
    second.net = 900;
    const std::int64_t first_id = Save(first);
    const std::int64_t second_id = Save(second);
    // Ids grow with every stored submission, including one whose result was not kept.
    EXPECT_GT(second_id, first_id);
    // AllResults returns the whole board, so only the rows of this case's id are picked out.
    const std::vector<ResultRow> rows = store_->AllResults(c.board);
    std::vector<ResultRow> mine;
    for (const ResultRow& row : rows) {
      if (row.record.upload_id == id) mine.push_back(row);
    }
    ASSERT_EQ(mine.size(), 1u) << c.board << c.first_rank << c.second_rank;
    const ResultRecord& kept = mine[0].record;
    EXPECT_EQ(kept.name, c.replaced ? "Második" : "Első")
        << c.board << " " << c.first_rank << "→" << c.second_rank;
    EXPECT_EQ(kept.net_keystrokes, c.replaced ? 900 : 1000);
    EXPECT_EQ(kept.rank, c.replaced ? c.second_rank : c.first_rank);
  }
  // Every upload is kept as a submission, replaced or not.
  EXPECT_EQ(store_->SubmissionCount(), 2 * static_cast<int>(std::size(cases)));
}

// A row is keyed by board as well as upload id: the same id makes one row on each board.
TEST_P(StoreTest, TheSameUploadIdOnTheOtherBoardIsAnotherRow) {
  Save({.board = "practice", .upload_id = "VA1234", .name = "Gyakorló"});
  Save({.board = "competition", .upload_id = "VA1234", .name = "Versenyző"});
  EXPECT_EQ(Names(store_->AllResults("practice")),
            std::vector<std::string>{"Gyakorló"});
  EXPECT_EQ(Names(store_->AllResults("competition")),
            std::vector<std::string>{"Versenyző"});
}

// Each writer's rank-2 upload replaces only that writer's rank-1 row. The two rows come back with
// more net first: Kis Anna's 1100, then Nagy Bea's 950.
TEST_P(StoreTest, AnUploadReplacesOnlyItsOwnWritersRow) {
  // Two writings of the same millisecond share the UploadId.
  const std::string id = "GY-15936768";
  Save({.upload_id = id,
        .writer = "Kis Anna",
        .rank = 1,
        .name = "Kis Anna",
        .net = 1000});
  Save({.upload_id = id,
        .writer = "Nagy Bea",
        .rank = 1,
        .name = "Nagy Bea",
        .net = 900});
  Save({.upload_id = id,
        .writer = "Nagy Bea",
        .rank = 2,
        .name = "Nagy Bea",
        .net = 950});
  Save({.upload_id = id,
        .writer = "Kis Anna",
        .rank = 2,
        .name = "Kis Anna",
        .net = 1100});
  std::vector<ResultRow> rows = store_->AllResults("practice");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].record.name, "Kis Anna");
  EXPECT_EQ(rows[0].record.writer, "Kis Anna");
  EXPECT_EQ(rows[0].record.net_keystrokes, 1100);
  EXPECT_EQ(rows[0].record.rank, 2);
  EXPECT_EQ(rows[1].record.name, "Nagy Bea");
  EXPECT_EQ(rows[1].record.net_keystrokes, 950);
  EXPECT_EQ(rows[1].record.rank, 2);
}

// The first two saves leave the writer empty. A later upload whose writer equals such a row's name
// takes the row over, while a different writer gets a new row. Sorted by net, the rows are 1100,
// 900 and 750.
TEST_P(StoreTest, ARowStoredWithoutAWriterIsTakenOverByItsOwnWriter) {
  // Rows as a database written before writers were told apart keeps them:
  // a short upload (the plain name) and a full one.
  Save(
      {.upload_id = "GY-15936768", .rank = 1, .name = "Ori Odon", .net = 1000});
  Save({.upload_id = "GY-00000002", .rank = 2, .name = "Kis Anna", .net = 700});
  // Another writer of the same UploadId leaves the row alone.
  Save({.upload_id = "GY-15936768",
        .writer = "Nagy Bea",
        .rank = 2,
        .name = "Nagy Bea",
        .net = 900});
  // The full upload names the writer with accents; her writer is the plain
  // name of her short upload.
  Save({.upload_id = "GY-15936768",
        .writer = "Ori Odon",
        .rank = 2,
        .name = "Őri Ödön",
        .net = 1100});
  Save({.upload_id = "GY-00000002",
        .writer = "Kis Anna",
        .rank = 2,
        .name = "Kis Anna",
        .net = 750});
  // The expected order is by net, the one thing that separates the three rows in one category.
  const std::vector<ResultRow> rows = store_->AllResults("practice");
  ASSERT_EQ(Names(rows),
            (std::vector<std::string>{"Őri Ödön", "Nagy Bea", "Kis Anna"}));
  // The row taken over now carries its writer.
  EXPECT_EQ(rows[0].record.writer, "Ori Odon");
  EXPECT_EQ(rows[0].record.rank, 2);
  EXPECT_EQ(rows[2].record.writer, "Kis Anna");
  EXPECT_EQ(rows[2].record.net_keystrokes, 750);
}

// The marker text is fixed by the first save with a marker id; a later save under the same id,
// even with another name, leaves it as it was.
TEST_P(StoreTest, TheFirstMarkerStays) {
  // Before any save there is no marker.
  EXPECT_FALSE(store_->Marker("VA1234"));
  Save({.board = "competition",
        .upload_id = "VA1234",
        .rank = 1,
        .name = "Kiss Anna",
        .marker_id = "VA1234"});
  Save({.board = "competition",
        .upload_id = "VA1234",
        .rank = 2,
        .name = "Más Név",
        .marker_id = "VA1234"});
  EXPECT_EQ(store_->Marker("VA1234"), "írt: Kiss Anna");
  EXPECT_FALSE(store_->Marker("VB2025"));
  // Lookup is case-sensitive: the lower-case id finds nothing.
  EXPECT_FALSE(store_->Marker("va1234"));
}

// A save whose digest is already stored returns the first id and stores nothing. The submission
// count stays 1, the bytes stay the same and the row keeps its first name.
TEST_P(StoreTest, AResultWithAStoredDigestIsConfirmedWithTheFirstId) {
  const Upload upload{.upload_id = "GY-1", .digest = "d1"};
  const std::int64_t first = Save(upload);
  const std::int64_t bytes = store_->StoredBytes();
  Upload changed = upload;
  changed.name = "Más";  // the digest alone decides
  EXPECT_EQ(Save(changed), first);
  EXPECT_EQ(Save(upload), first);
  EXPECT_EQ(store_->SubmissionCount(), 1);
  EXPECT_EQ(store_->StoredBytes(), bytes);
  EXPECT_EQ(Names(store_->AllResults("practice")),
            std::vector<std::string>{"Kiss Anna"});
  // Without a digest every submission is stored.
  const std::int64_t plain = Save({.upload_id = "GY-2"});
  EXPECT_NE(Save({.upload_id = "GY-2"}), plain);
  EXPECT_EQ(store_->SubmissionCount(), 3);
}

TEST_P(StoreTest, ABoardCategoryIsOrderedByNetKeystrokesAndPaged) {
  // Most net keystrokes first, rows without the figure last, then fewer
  // errors, then the earlier upload.
  const std::string k = "Középiskola";
  Save({.upload_id = "a",
        .name = "nincs adat",
        .category = k,
        .net = std::nullopt,
        .errors = std::nullopt});
  Save({.upload_id = "b",
        .name = "1000/5",
        .category = k,
        .net = 1000,
        .errors = 5});
  Save({.upload_id = "c",
        .name = "2000/9",
        .category = k,
        .net = 2000,
        .errors = 9});
  Save({.upload_id = "d",
        .name = "1000/2",
        .category = k,
        .net = 1000,
        .errors = 2});
  Save({.upload_id = "e",
        .name = "1000/2 később",
        .category = k,
        .net = 1000,
        .errors = 2});
  Save({.upload_id = "f", .name = "0/0", .category = k, .net = 0, .errors = 0});
  Save({.upload_id = "g",
        .name = "1000/hiba nélkül",
        .category = k,
        .net = 1000,
        .errors = std::nullopt});
  Save({.upload_id = "h",
        .name = "más kategória",
        .category = "Felnőtt",
        .net = 5000});
  Save({.board = "competition",
        .upload_id = "i",
        .name = "más tábla",
        .category = k,
        .net = 9000});

  // Traced: 2000 net comes first. The three 1000/2 rows split by errors and then upload order
  // ("1000/2" before "1000/2 később", then "1000/5"). Empty errors sort after any count, so
  // "1000/hiba nélkül" follows "1000/5". Then 0 net, and the row without net last. Row h (other
  // category) and row i (other board) are absent.
  const std::vector<std::string> order = {
      "2000/9",           "1000/2", "1000/2 később", "1000/5",
      "1000/hiba nélkül", "0/0",    "nincs adat"};
  EXPECT_EQ(Names(Category("practice", k)), order);
  // Offset 2 with limit 3 gives positions 3 to 5 of the order above. The total counts all 7 rows
  // of the category, whatever the page.
  const BoardPage page = store_->Board({"practice", k, 2, 3});
  EXPECT_EQ(page.total, 7);
  EXPECT_EQ(Names(page.rows),
            (std::vector<std::string>{"1000/2 később", "1000/5",
                                      "1000/hiba nélkül"}));
  const BoardPage last = store_->Board({"practice", k, 6, 3});
  EXPECT_EQ(Names(last.rows), std::vector<std::string>{"nincs adat"});
  // An offset at the end gives no rows but still the full total; an unknown category gives both
  // empty.
  const BoardPage beyond = store_->Board({"practice", k, 7, 3});
  EXPECT_TRUE(beyond.rows.empty());
  EXPECT_EQ(beyond.total, 7);
  const BoardPage unknown = store_->Board({"practice", "Nincs ilyen", 0, 3});
  EXPECT_TRUE(unknown.rows.empty());
  EXPECT_EQ(unknown.total, 0);

  // A replacing upload takes its figures and its place.
  Save({.upload_id = "f",
        .name = "0/0 javítva",
        .category = k,
        .net = 3000,
        .errors = 1});
  // Upload id "f" at the same rank replaces "0/0" on practice, and its 3000 net moves it to the
  // top.
  EXPECT_EQ(Names(Category("practice", k, 0, 2)),
            (std::vector<std::string>{"0/0 javítva", "2000/9"}));
}

TEST_P(StoreTest, CategoriesAreListedInLabelOrderPerBoard) {
  // A board with no rows lists no categories.
  EXPECT_TRUE(store_->BoardCategories("practice").empty());
  for (const char* category : {"Középiskola", "Általános iskola", "Felnőtt",
                               "Középiskola", "Hivatásos gépíró"}) {
    // The static counter keeps counting across iterations, and across backends too, so every
    // upload id is new. The duplicate Középiskola appears only once in the list.
    static int n = 0;
    Save({.upload_id = "u" + std::to_string(++n), .category = category});
  }
  Save({.board = "competition", .upload_id = "v", .category = "Verseny"});
  // Code-point order of the UTF-8 labels, the same on every backend.
  EXPECT_EQ(store_->BoardCategories("practice"),
            (std::vector<std::string>{"Felnőtt", "Hivatásos gépíró",
                                      "Középiskola", "Általános iskola"}));
  EXPECT_EQ(store_->BoardCategories("competition"),
            std::vector<std::string>{"Verseny"});
}

// Expected order: Felnőtt before Középiskola by label, and within each more net first. Results
// takes the 3 most recently saved practice rows, here uploads 4, 3 and 2. The competition row
// appears in neither list.
TEST_P(StoreTest, AllResultsRunByCategoryThenInBoardOrder) {
  Save({.upload_id = "1",
        .name = "K 100",
        .category = "Középiskola",
        .net = 100});
  Save({.upload_id = "2", .name = "F 50", .category = "Felnőtt", .net = 50});
  Save({.upload_id = "3",
        .name = "K 300",
        .category = "Középiskola",
        .net = 300});
  Save({.upload_id = "4", .name = "F 70", .category = "Felnőtt", .net = 70});
  Save({.board = "competition",
        .upload_id = "5",
        .name = "V",
        .category = "Felnőtt"});
  EXPECT_EQ(Names(store_->AllResults("practice")),
            (std::vector<std::string>{"F 70", "F 50", "K 300", "K 100"}));
  // The recent view: the most recently updated first.
  EXPECT_EQ(Names(store_->Results("practice", 3)),
            (std::vector<std::string>{"F 70", "K 300", "F 50"}));
}

// Speed, minutes and language are the constants set by Record, keystrokes is 1234 + 300, and
// uploaded_at is the submission's received_at.
TEST_P(StoreTest, RowsComeBackWithEveryField) {
  Upload u{.board = "competition",
           .upload_id = "VC0007",
           .rank = 2,
           .name = "Őri Ödön",
           .category = "Hivatásos gépíró",
           .net = 1234,
           .errors = 3,
           .marks = "RL"};
  Save(u);
  const std::vector<ResultRow> rows = Category("competition", u.category);
  ASSERT_EQ(rows.size(), 1u);
  const ResultRecord& r = rows[0].record;
  EXPECT_EQ(r.board, "competition");
  EXPECT_EQ(r.upload_id, "VC0007");
  EXPECT_EQ(r.rank, 2);
  EXPECT_EQ(r.name, "Őri Ödön");
  EXPECT_EQ(r.category, "Hivatásos gépíró");
  EXPECT_EQ(r.language, "magyar");
  EXPECT_EQ(r.keystrokes, 1534);
  EXPECT_EQ(r.errors, 3);
  EXPECT_EQ(r.net_keystrokes, 1234);
  EXPECT_EQ(r.speed, 150);
  EXPECT_EQ(r.minutes, 10);
  EXPECT_EQ(r.marks, "RL");
  EXPECT_EQ(rows[0].uploaded_at, "2026-03-15 09:05:07");
}

// Kiss Anna's short upload claims 99999 and ranks above Nagy Bea's 2000. The full rank-2 upload
// replaces it on competition with 1234, so Nagy Bea moves first. A later rank-1 upload is not
// higher, so it changes nothing.
TEST_P(StoreTest, TheFullUploadsCheckedFiguresReplaceTheShortOnesStated) {
  // A contestant's short upload stated 99999; the full one was evaluated:
  // the board keeps the server's 1234, the grade and what was stated.
  Save({.board = "competition",
        .upload_id = "VA1234",
        .rank = 1,
        .net = 99999,
        .errors = 0,
        .figures_check = "preliminary"});
  Upload full{.board = "competition",
              .upload_id = "VA1234",
              .rank = 2,
              .net = 1234,
              .errors = 3,
              .grade = 4,
              .figures_check = "differs",
              .stated_figures = "99999 (5/0), 5"};
  // Another contestant's checked row ranks above the short one's 99999
  // only once the full upload has replaced it.
  Save({.board = "competition",
        .upload_id = "VB2025",
        .name = "Nagy Bea",
        .net = 2000,
        .grade = 5,
        .figures_check = "checked"});
  EXPECT_EQ(Names(Category("competition", "Középiskola")),
            (std::vector<std::string>{"Kiss Anna", "Nagy Bea"}));
  std::vector<ResultRow> rows = store_->AllResults("competition");
  ASSERT_EQ(rows.size(), 2u);
  // The default name makes row 0 the 99999 short upload, still without a grade.
  EXPECT_EQ(rows[0].record.figures_check, "preliminary");
  EXPECT_EQ(rows[0].record.grade, std::nullopt);
  Save(full);
  rows = Category("competition", "Középiskola");
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"Nagy Bea", "Kiss Anna"}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].record.grade, 5);
  EXPECT_EQ(rows[0].record.figures_check, "checked");
  // Nagy Bea set no stated figures, so the field comes back as an empty string.
  EXPECT_EQ(rows[0].record.stated_figures, "");
  const ResultRecord& checked = rows[1].record;
  EXPECT_EQ(checked.rank, 2);
  EXPECT_EQ(checked.net_keystrokes, 1234);
  EXPECT_EQ(checked.errors, 3);
  EXPECT_EQ(checked.grade, 4);
  EXPECT_EQ(checked.figures_check, "differs");
  EXPECT_EQ(checked.stated_figures, "99999 (5/0), 5");
  // A later short upload changes none of it.
  Save({.board = "competition",
        .upload_id = "VA1234",
        .rank = 1,
        .net = 99999,
        .figures_check = "preliminary"});
  EXPECT_EQ(store_->Results("competition", 10).size(), 2u);
  EXPECT_EQ(Category("competition", "Középiskola")[1].record.figures_check,
            "differs");
}

TEST_P(StoreTest, StoredBytesCountTheUtf8BytesOfTheThreeFields) {
  EXPECT_EQ(store_->StoredBytes(), 0);
  SubmissionRecord plain;
  plain.page = "test";
  plain.kind = "test";
  plain.email = "a@b.hu";              // 6
  plain.name = "Árvíztűrő";            // 9 letters, 13 bytes
  plain.message = "ő\r\n";             // 4
  plain.remote_address = "127.0.0.1";  // not counted
  plain.received_at = "2026-03-15 09:05:07";
  // A submission without a result counts too: 6 + 13 + 4 bytes.
  ASSERT_TRUE(store_->Save(plain));
  EXPECT_EQ(store_->StoredBytes(), 6 + 13 + 4);
  // The record is built apart from the save only to measure it; Save builds the same record from
  // the same upload.
  const SubmissionRecord result = Record({.upload_id = "GY-1"});
  Save({.upload_id = "GY-1"});
  EXPECT_EQ(store_->StoredBytes(), 23 + Bytes(result));
  // The count lives in the store, not in the object.
  Reopen();
  EXPECT_EQ(store_->StoredBytes(), 23 + Bytes(result));
}

TEST_P(StoreTest, ASaveBeyondTheQuotaIsRefusedAndLeavesNothing) {
  const Upload first{.board = "competition",
                     .upload_id = "VA1234",
                     .digest = "first",
                     .marker_id = "VA1234"};
  // The quota counts the same three fields, so these sums predict exactly what each save adds.
  const std::int64_t first_bytes = Bytes(Record(first));
  const Upload second{.board = "competition",
                      .upload_id = "VB2025",
                      .name = "Nagy Béla",
                      .digest = "second",
                      .marker_id = "VB2025"};
  const std::int64_t second_bytes = Bytes(Record(second));
  // Room for the first and one byte short of the second.
  Reopen({.quota_bytes = first_bytes + second_bytes - 1});
  const std::int64_t first_id = Save(first);

  // A refused save keeps none of its parts: no submission, no bytes, no marker and no row.
  const Expected<std::int64_t> refused = store_->Save(Record(second));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error_kind(), ErrorKind::kFull);
  EXPECT_EQ(store_->SubmissionCount(), 1);
  EXPECT_EQ(store_->StoredBytes(), first_bytes);
  EXPECT_FALSE(store_->Marker("VB2025"));
  EXPECT_EQ(Names(store_->AllResults("competition")),
            std::vector<std::string>{"Kiss Anna"});
  // A result already stored is still confirmed when the store is full.
  EXPECT_EQ(Save(first), first_id);

  // Exactly up to the quota fits.
  Reopen({.quota_bytes = first_bytes + second_bytes});
  // A quota equal to the total admits the save, so the limit is inclusive.
  EXPECT_GT(Save(second), first_id);
  EXPECT_EQ(store_->StoredBytes(), first_bytes + second_bytes);
  EXPECT_EQ(store_->Marker("VB2025"), "írt: Nagy Béla");
  // Full: even the smallest submission is refused.
  SubmissionRecord tiny;
  tiny.page = "test";
  tiny.kind = "test";
  tiny.name = "x";
  // The tiny submission weighs 1 byte (name "x", empty email and message), yet it is refused
  // because the stored bytes already equal the quota.
  const Expected<std::int64_t> full = store_->Save(tiny);
  ASSERT_FALSE(full);
  EXPECT_EQ(full.error_kind(), ErrorKind::kFull);
  EXPECT_EQ(store_->SubmissionCount(), 2);

  // Without a quota there is no limit.
  Reopen();
  // With no quota the same save succeeds, and the total grows by exactly that 1 byte.
  EXPECT_TRUE(store_->Save(tiny));
  EXPECT_EQ(store_->StoredBytes(), first_bytes + second_bytes + 1);
}

// Each backend becomes one instantiation, and its name is appended to the test names.
INSTANTIATE_TEST_SUITE_P(Backends, StoreTest,
                         testing::ValuesIn(StoreBackends()),
                         [](const testing::TestParamInfo<StoreBackend>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace billora::test
