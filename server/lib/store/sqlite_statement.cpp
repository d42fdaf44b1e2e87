/*
 * Wraps one SQLite statement: the constructor prepares it, Bind sets its parameters, Step runs it,
 * Text and Integer read columns of the current row, and the destructor finalizes it. A failed
 * prepare leaves no statement, so Step answers SQLITE_MISUSE instead of running.
 */
#include "server/lib/store/sqlite_statement.h"

namespace billora {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()),
                         &statement_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

void SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before Step runs.
  sqlite3_bind_text(statement_, index, text.data(),
                    static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
}

void SqliteStatement::Bind(int index,
                           const std::optional<std::int64_t>& value) {
  if (value) {
    Bind(index, *value);
  } else {
    sqlite3_bind_null(statement_, index);
  }
}

int SqliteStatement::Step() {
  return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE;
}

std::string SqliteStatement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  // A NULL column reads as an empty string.
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(size))
              : std::string();
}

std::optional<std::int64_t> SqliteStatement::Integer(int column) const {
  // A NULL column is nullopt rather than 0, so a missing figure stays distinct from a zero.
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) {
    return std::nullopt;
  }
  return sqlite3_column_int64(statement_, column);
}

}  // namespace billora
