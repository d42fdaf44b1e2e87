#pragma once
// The server's durable store: every accepted submission, the results
// boards built from them and the contestants' markers. A save is one
// transaction that is on disk before Save returns, so a confirmed upload
// survives a crash, and a failed one leaves nothing behind.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"

namespace billora {

struct ResultRecord {
  std::string board;  // "practice" or "competition"
  std::string upload_id;
  // Who wrote it, the same in every upload of one writing. A board has a
  // row per UploadId and writer: the UploadId is only the time of the
  // writing, which two writers may share. Empty on the competition board,
  // where the UploadId is the contestant's proven ID; also empty in rows
  // stored before writers were told apart.
  std::string writer;
  int rank = 0;  // a higher rank (full over short) replaces a lower
  std::string name;
  std::string category;  // label, UTF-8
  std::string language;  // magyar, angol, nemet
  std::optional<std::int64_t> keystrokes;
  std::optional<std::int64_t> errors;
  std::optional<std::int64_t> net_keystrokes;
  std::optional<std::int64_t> speed;
  std::optional<std::int64_t> minutes;
  std::string marks;
  std::optional<std::int64_t> grade;  // 5..1; none without a grade
  // How far the server vouches for the figures (FiguresCheckName):
  // "preliminary", "checked", "differs" or "unchecked".
  std::string figures_check;
  // The figures the upload stated where they differ from the server's.
  std::string stated_figures;
  // Whether an upload of the same rank replaces the row (practice), or only
  // a higher rank does (competition).
  bool replaces_same_rank = true;
};

struct SubmissionRecord {
  std::string page;
  std::string kind;
  std::string email;
  std::string name;
  std::string message;
  std::string remote_address;
  std::string received_at;  // local time, "YYYY-MM-DD HH:MM:SS"
  std::optional<ResultRecord> result;
  std::optional<std::string> marker_id;  // contestant who has now written
  std::string marker_text;
  // SubmissionDigest of a result upload; a second submission with the same
  // digest is not stored again. Empty: always stored.
  std::string digest;
  // A competition upload that proved its contestant: it may use the room
  // of the quota kept from everyone else (StoreOptions::reserved_bytes).
  bool proven_competition = false;
};

struct ResultRow {
  ResultRecord record;
  std::string uploaded_at;
};

// The message of the kFull error Save answers when the stored submissions
// have reached the quota: nothing of the submission was kept.
inline constexpr std::string_view kStoreFullError = "the store's quota is full";

struct StoreOptions {
  // Bytes of stored submissions (email, name and message) beyond which a
  // save is refused with a kFull error; 0: no limit.
  std::int64_t quota_bytes = 0;
  // Of the quota, the bytes only proven competition uploads may fill: any
  // other submission is refused once the stored bytes would pass
  // quota_bytes - reserved_bytes, so that a flood of practice or test
  // uploads cannot shut the competition out.
  std::int64_t reserved_bytes = 0;
};

// The quota a submission is held to: 0 none, else at least 1.
std::int64_t QuotaFor(const StoreOptions& options,
                      const SubmissionRecord& submission);

// One page of one category of a board.
struct BoardQuery {
  std::string board;     // "practice" or "competition"
  std::string category;  // label, UTF-8, as stored
  std::int64_t offset = 0;
  int limit = 100;
};

struct BoardPage {
  std::vector<ResultRow> rows;
  std::int64_t total = 0;  // rows of the category on the board
};

class Store {
 public:
  // An SQLite file, or a PostgreSQL database for a "postgresql://" or
  // "postgres://" address.
  static Expected<std::unique_ptr<Store>> Open(const std::string& location,
                                               StoreOptions options = {});
  virtual ~Store() = default;

  // The submission's id once it is committed; for a result upload already
  // stored (the same digest), the id of the first one, and nothing changes.
  virtual Expected<std::int64_t> Save(const SubmissionRecord& submission) = 0;

  // The categories that have rows on a board, in label order.
  virtual std::vector<std::string> BoardCategories(
      std::string_view board) const = 0;
  // A page of one category: the most net keystrokes first (rows without
  // the figure last), then fewer errors, then the earlier upload.
  virtual BoardPage Board(const BoardQuery& query) const = 0;
  // Every row of a board, by category and then in the order of Board.
  virtual std::vector<ResultRow> AllResults(std::string_view board) const = 0;

  // A board's rows, the most recently updated first.
  virtual std::vector<ResultRow> Results(std::string_view board,
                                         int limit) const = 0;

  // The marker of a contestant who has written, as stored (UTF-8).
  virtual std::optional<std::string> Marker(
      std::string_view contestant_id) const = 0;

  virtual std::int64_t SubmissionCount() const = 0;
  // Bytes counted against the quota.
  virtual std::int64_t StoredBytes() const = 0;
};

}  // namespace billora
