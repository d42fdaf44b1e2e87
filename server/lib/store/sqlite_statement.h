#pragma once
// A prepared SQLite statement that finalizes itself; values are only ever
// bound as parameters, never spliced into the SQL text.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace billora {

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // The SQL was accepted.
  bool prepared() const { return statement_ != nullptr; }

  // Parameters are numbered from 1.
  void Bind(int index, std::string_view text);
  void Bind(int index, std::int64_t value);
  void Bind(int index, const std::optional<std::int64_t>& value);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();

  std::string Text(int column) const;
  std::optional<std::int64_t> Integer(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace billora
