/*
 * Wraps one libpq connection. It connects with fixed session settings, checks and resets the
 * session, and runs prepared statements whose values PgParams collects. Failures become a PgError
 * that Fail fills in. The names already prepared are kept per session in prepared_, which Reset
 * empties. MaskedAddress and MaskedMessage keep the database password out of text that is shown:
 * the first masks the address itself, the second masks libpq messages that quote parts of it.
 */
#include "server/lib/store/postgres_connection.h"

#include <poll.h>

namespace billora {
namespace {

constexpr std::string_view kMask = "****";

// Rebuilds the query pair by pair, splitting at each '&'. A pair beginning with "password="
// becomes "password=****" and the others are copied as they are. For example, "host=a&password=x"
// becomes "host=a&password=****", and an empty query stays empty.
std::string MaskPasswordParameters(std::string_view query) {
  std::string masked;
  while (true) {
    const std::size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    if (pair.starts_with("password=")) {
      masked += "password=";
      masked += kMask;
    } else {
      masked += pair;
    }
    if (end == std::string_view::npos) break;
    masked += '&';
    query.remove_prefix(end + 1);
  }
  return masked;
}

// Drops the trailing newlines and spaces that libpq leaves on its messages. A null or blank
// message becomes "unknown error", so a reported error never has empty text.
std::string TrimmedMessage(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  return text.empty() ? "unknown error" : text;
}

// Turns a session that was started with synchronous commits off back on:
// a confirmed upload must be in the flushed log.
constexpr const char* kSessionSettings =
    "SELECT set_config('synchronous_commit', 'on', false) "
    "WHERE current_setting('synchronous_commit') = 'off'";

}  // namespace

std::string MaskedAddress(std::string_view location) {
  const std::size_t scheme_end = location.find("://");
  if (scheme_end == std::string_view::npos) return std::string(location);
  const std::size_t start = scheme_end + 3;
  std::string masked(location.substr(0, start));
  std::string_view rest = location.substr(start);
  // The user part ends at the last '@' before the parameters: libpq would
  // stop at a '/' of the password and read the rest as host and port, and
  // a password holding one must be masked all the same.
  const std::size_t at = rest.substr(0, rest.find('?')).rfind('@');
  if (at != std::string_view::npos) {
    const std::string_view user = rest.substr(0, at);
    const std::size_t colon = user.find(':');
    masked += user.substr(0, colon);
    if (colon != std::string_view::npos) {
      masked += ':';
      masked += kMask;
    }
    masked += '@';
    rest.remove_prefix(at + 1);
  }
  const std::size_t question = rest.find('?');
  masked += rest.substr(0, question);
  if (question != std::string_view::npos) {
    masked += '?';
    masked += MaskPasswordParameters(rest.substr(question + 1));
  }
  return masked;
}

// Collects every text that would reveal the password, then overwrites each occurrence in `message`
// with the mask. The whole password comes before its pieces, so it is replaced as one first: a
// password "ab/cd" yields the secrets "ab/cd", "ab" and "cd". One-character pieces are skipped so
// that single letters are not blanked everywhere.
std::string MaskedMessage(std::string message, std::string_view location) {
  std::vector<std::string_view> secrets;
  const std::size_t scheme_end = location.find("://");
  if (scheme_end != std::string_view::npos) {
    const std::string_view rest = location.substr(scheme_end + 3);
    const std::size_t at = rest.substr(0, rest.find('?')).rfind('@');
    if (at != std::string_view::npos) {
      const std::size_t colon = rest.substr(0, at).find(':');
      if (colon != std::string_view::npos) {
        const std::string_view password =
            rest.substr(colon + 1, at - colon - 1);
        secrets.push_back(password);
        // libpq may quote a piece of it, read as a host or a port.
        for (std::size_t from = 0; from < password.size();) {
          const std::size_t to = password.find_first_of("/:@", from);
          const std::string_view piece = password.substr(from, to - from);
          if (piece.size() >= 2) secrets.push_back(piece);
          if (to == std::string_view::npos) break;
          from = to + 1;
        }
      }
    }
  }
  for (std::size_t found = location.find("password=");
       found != std::string_view::npos;
       found = location.find("password=", found + 1)) {
    const std::string_view value = location.substr(found + 9);
    secrets.push_back(value.substr(0, value.find('&')));
  }
  for (const std::string_view secret : secrets) {
    if (secret.empty()) continue;
    for (std::size_t found = message.find(secret); found != std::string::npos;
         found = message.find(secret, found)) {
      message.replace(found, secret.size(), kMask);
      // The search resumes after the inserted mask, so the mask itself is never searched again.
      found += kMask.size();
    }
  }
  return message;
}

PgParams& PgParams::Text(std::string_view text) {
  // Marked binary so that libpq sends exactly the given number of bytes instead of reading up to a
  // NUL. A text parameter in binary format is its bytes as they are.
  values_.push_back({std::string(text), true});
  return *this;
}

PgParams& PgParams::Integer(std::int64_t value) {
  values_.push_back({std::to_string(value), false});
  return *this;
}

PgParams& PgParams::Integer(const std::optional<std::int64_t>& value) {
  return value ? Integer(*value) : Null();
}

PgParams& PgParams::Boolean(bool value) {
  values_.push_back({value ? "true" : "false", false});
  return *this;
}

PgParams& PgParams::Null() {
  values_.push_back({std::nullopt, false});
  return *this;
}

Expected<std::unique_ptr<PostgresConnection>> PostgresConnection::Connect(
    const std::string& location) {
  using Result = Expected<std::unique_ptr<PostgresConnection>>;
  // The address may set its own timeout; UTF-8 is not negotiable.
  const char* keywords[] = {"connect_timeout", "dbname", "client_encoding",
                            "application_name", nullptr};
  // With expand_dbname set (the last argument, 1), the location is read as a connection string in
  // the place of "dbname", and later keywords override earlier ones. The address can therefore
  // replace the ten-second timeout listed before it, but not the encoding or application name
  // listed after it.
  const char* values[] = {"10", location.c_str(), "UTF8", "billora-server",
                          nullptr};
  PGconn* connection = PQconnectdbParams(keywords, values, 1);
  if (connection == nullptr) return Result::Failure("out of memory");
  if (PQstatus(connection) != CONNECTION_OK) {
    const std::string error = TrimmedMessage(PQerrorMessage(connection));
    PQfinish(connection);
    return Result::Failure(error);
  }
  // A session's last words (an administrator ending it) come back as a
  // failed statement; they are not printed on their own.
  PQsetNoticeProcessor(
      connection, [](void*, const char*) {}, nullptr);
  std::unique_ptr<PostgresConnection> result(
      new PostgresConnection(connection));
  // The error text is read before `result` is destroyed, because its destructor closes the
  // connection.
  if (!result->ApplySessionSettings()) {
    return Result::Failure(TrimmedMessage(PQerrorMessage(connection)));
  }
  return result;
}

PostgresConnection::PostgresConnection(PGconn* connection)
    : connection_(connection) {}

PostgresConnection::~PostgresConnection() { PQfinish(connection_); }

bool PostgresConnection::ApplySessionSettings() {
  PgError ignored;
  return Execute(kSessionSettings, ignored);
}

bool PostgresConnection::Healthy() {
  if (PQstatus(connection_) != CONNECTION_OK) return false;
  // The zero timeout makes the poll only ask whether the server has sent anything. If it has,
  // PQconsumeInput reads it, which is how a closed session turns the status bad. A connection left
  // inside a transaction also counts as unhealthy.
  pollfd readable{PQsocket(connection_), POLLIN, 0};
  if (poll(&readable, 1, 0) > 0 && !PQconsumeInput(connection_)) return false;
  return PQstatus(connection_) == CONNECTION_OK &&
         PQtransactionStatus(connection_) == PQTRANS_IDLE;
}

bool PostgresConnection::Reset() {
  // Prepared statements end with the session, so the names are forgotten before reconnecting. Run
  // then prepares each one again on its next use, even if this reset fails.
  prepared_.clear();
  PQreset(connection_);
  return PQstatus(connection_) == CONNECTION_OK && ApplySessionSettings();
}

void PostgresConnection::Fail(const PGresult* result, PgError& error) const {
  const char* sqlstate =
      result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  error.sqlstate = sqlstate ? sqlstate : "";
  const char* message =
      result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  error.message =
      TrimmedMessage(message ? message : PQerrorMessage(connection_));
  error.connection_lost = PQstatus(connection_) != CONNECTION_OK;
}

PgResult PostgresConnection::Run(const PgStatement& statement,
                                 const PgParams& params, PgError& error) {
  // A name is recorded only after its prepare succeeds, so a failed prepare is tried again on the
  // next call. With no parameter types given, the server infers them from the SQL.
  if (!prepared_.contains(statement.name)) {
    PgResult prepared(
        PQprepare(connection_, statement.name, statement.sql, 0, nullptr));
    if (!prepared || PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
      Fail(prepared.get(), error);
      return nullptr;
    }
    prepared_.insert(statement.name);
  }
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
  for (const PgParams::Value& value : params.values()) {
    values.push_back(value.bytes ? value.bytes->data() : nullptr);
    lengths.push_back(value.bytes ? static_cast<int>(value.bytes->size()) : 0);
    formats.push_back(value.binary ? 1 : 0);
  }
  PgResult result(PQexecPrepared(connection_, statement.name,
                                 static_cast<int>(values.size()), values.data(),
                                 lengths.data(), formats.data(), 0));
  const ExecStatusType status =
      result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    Fail(result.get(), error);
    return nullptr;
  }
  return result;
}

bool PostgresConnection::Execute(const char* sql, PgError& error) {
  PgResult result(PQexec(connection_, sql));
  const ExecStatusType status =
      result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    Fail(result.get(), error);
    return false;
  }
  return true;
}

}  // namespace billora
