#pragma once
// One libpq connection of the PostgreSQL store and what runs on it: named
// statements prepared once per session, values only ever sent as bound
// parameters (text values as raw bytes, so that a NUL byte is refused by
// the server instead of cutting the text short).

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"

namespace billora {

// The address with its password (in the user part or as a parameter)
// replaced by "****", for every message that names the database.
std::string MaskedAddress(std::string_view location);
// `message` without the address's password, wherever libpq quoted it.
std::string MaskedMessage(std::string message, std::string_view location);

struct PgResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

class PgParams {
 public:
  struct Value {
    std::optional<std::string> bytes;  // nullopt: NULL
    bool binary = false;
  };

  PgParams& Text(std::string_view text);
  PgParams& Integer(std::int64_t value);
  PgParams& Integer(const std::optional<std::int64_t>& value);
  PgParams& Boolean(bool value);
  PgParams& Null();

  const std::vector<Value>& values() const { return values_; }

 private:
  std::vector<Value> values_;
};

struct PgStatement {
  const char* name;
  const char* sql;
};

// What went wrong with a statement: the server's SQLSTATE (empty when the
// connection failed) and its message.
struct PgError {
  std::string sqlstate;
  std::string message;
  bool connection_lost = false;
};

class PostgresConnection {
 public:
  // Connects with the session settings the store relies on: UTF-8 text and
  // commits that wait for the log to be flushed.
  static Expected<std::unique_ptr<PostgresConnection>> Connect(
      const std::string& location);
  ~PostgresConnection();
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  // Whether the connection still works, having read what the server may
  // have sent while it was idle (a closed session shows up here).
  bool Healthy();
  // One attempt to connect again with the same settings.
  bool Reset();

  // Runs a named statement, prepared on first use. The result has tuples
  // or commands ok; otherwise `error` says why and nothing is returned.
  PgResult Run(const PgStatement& statement, const PgParams& params,
               PgError& error);
  // A plain command without parameters (several statements allowed).
  bool Execute(const char* sql, PgError& error);

 private:
  explicit PostgresConnection(PGconn* connection);
  bool ApplySessionSettings();
  void Fail(const PGresult* result, PgError& error) const;

  PGconn* connection_;
  std::set<std::string> prepared_;
};

}  // namespace billora
