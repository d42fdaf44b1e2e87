#pragma once
// A private PostgreSQL cluster for one test process: initdb into a
// temporary folder, the server on a free loopback port (its socket in that
// folder), stopped and removed with the object. PostgreSQL refuses to run
// as root, so under root its programs run as the "postgres" user. A guard
// process stops and removes the cluster once the test process is gone,
// also when it crashed or was killed.

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/whole_file.h"

namespace billora::test {

class PostgresCluster {
 public:
  PostgresCluster() { Start(); }
  ~PostgresCluster() { Stop(); }
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // The cluster of this test process, started on first use.
  static PostgresCluster& Shared() {
    static PostgresCluster cluster;
    return cluster;
  }

  // Why the cluster cannot run on this machine at all (no PostgreSQL
  // programs): the tests that need it are skipped. Empty otherwise.
  const std::string& unavailable() const { return unavailable_; }
  // Why an installed PostgreSQL did not start: a failure, not a skip.
  const std::string& error() const { return error_; }
  bool running() const { return running_; }
  int port() const { return port_; }

  std::string Address(const std::string& database) const {
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" +
           database;
  }

  // A new, empty database; its address, or empty (see error()).
  std::string NewDatabase() {
    static std::atomic<int> counter{0};
    const std::string name = "billora_test_" + std::to_string(getpid()) + "_" +
                             std::to_string(++counter);
    // The name is made here, never taken from outside, and quoted.
    if (!Execute("postgres", "CREATE DATABASE \"" + name + "\"")) return {};
    return Address(name);
  }

  // Runs a command in a database; false with error() set when it failed.
  bool Execute(const std::string& database, const std::string& sql) {
    PGconn* connection = PQconnectdb(Address(database).c_str());
    bool ok = PQstatus(connection) == CONNECTION_OK;
    if (ok) {
      PGresult* result = PQexec(connection, sql.c_str());
      ok = PQresultStatus(result) == PGRES_COMMAND_OK ||
           PQresultStatus(result) == PGRES_TUPLES_OK;
      PQclear(result);
    }
    if (!ok) error_ = PQerrorMessage(connection);
    PQfinish(connection);
    return ok;
  }

  // The first column of the first row of a query, or -1.
  long long QueryNumber(const std::string& database, const std::string& sql) {
    PGconn* connection = PQconnectdb(Address(database).c_str());
    long long value = -1;
    if (PQstatus(connection) == CONNECTION_OK) {
      PGresult* result = PQexec(connection, sql.c_str());
      if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0 &&
          !PQgetisnull(result, 0, 0)) {
        value = std::atoll(PQgetvalue(result, 0, 0));
      }
      PQclear(result);
    }
    PQfinish(connection);
    return value;
  }

  // The database name of an address made by NewDatabase.
  static std::string DatabaseOf(const std::string& address) {
    return address.substr(address.rfind('/') + 1);
  }

 private:
  static std::filesystem::path FindPrograms() {
    namespace fs = std::filesystem;
    std::vector<fs::path> folders;
    std::error_code ignored;
    for (const auto& version :
         fs::directory_iterator("/usr/lib/postgresql", ignored)) {
      folders.push_back(version.path() / "bin");
    }
    std::sort(folders.rbegin(), folders.rend());
    if (const char* path = std::getenv("PATH")) {
      std::string list = path;
      for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        folders.push_back(list.substr(start, end - start));
        start = end + 1;
      }
    }
    for (const fs::path& folder : folders) {
      if (access((folder / "initdb").c_str(), X_OK) == 0 &&
          access((folder / "pg_ctl").c_str(), X_OK) == 0) {
        return folder;
      }
    }
    return {};
  }

  static int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
  }

  // Runs a PostgreSQL program as the cluster's user; true on exit code 0.
  bool RunAsOwner(const std::string& program,
                  const std::vector<std::string>& args) {
    const std::string output = (folder_ / "commands.log").string();
    std::vector<std::string> all = {(programs_ / program).string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      if (as_other_user_ && (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 ||
                             setuid(uid_) != 0)) {
        _exit(126);
      }
      const int log = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      const int null = open("/dev/null", O_RDONLY);
      if (log < 0 || null < 0 || chdir(folder_.c_str()) != 0) _exit(126);
      dup2(null, STDIN_FILENO);
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
      execv(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  void Start() {
    programs_ = FindPrograms();
    if (programs_.empty()) {
      unavailable_ = "PostgreSQL's initdb and pg_ctl are not installed";
      return;
    }
    if (geteuid() == 0) {
      const passwd* user = getpwnam("postgres");
      if (user == nullptr) {
        error_ = "running as root and there is no postgres user";
        return;
      }
      as_other_user_ = true;
      uid_ = user->pw_uid;
      gid_ = user->pw_gid;
    }
    std::string pattern = "/tmp/billora-pg-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      error_ = "no temporary folder";
      return;
    }
    folder_ = pattern;
    if (as_other_user_ && chown(folder_.c_str(), uid_, gid_) != 0) {
      error_ = "cannot hand " + folder_.string() + " to postgres";
      return;
    }
    const std::string data = (folder_ / "data").string();
    if (!RunAsOwner("initdb",
                    {"-D", data, "-A", "trust", "-E", "UTF8",
                     "--locale=C.UTF-8", "-U", "postgres", "--no-sync"})) {
      error_ = "initdb failed: " + ReadWholeFile(folder_ / "commands.log");
      return;
    }
    // A port found free may be taken before the server binds it: a few
    // attempts, each on another port.
    for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
      port_ = FreePort();
      running_ = RunAsOwner(
          "pg_ctl", {"-D", data, "-l", (folder_ / "server.log").string(), "-w",
                     "-t", "60", "-o",
                     "-p " + std::to_string(port_) + " -k " + folder_.string() +
                         " -c listen_addresses=127.0.0.1 -c shared_buffers=16MB"
                         " -c max_connections=100",
                     "start"});
    }
    if (!running_) {
      error_ =
          "pg_ctl start failed: " + ReadWholeFile(folder_ / "commands.log") +
          ReadWholeFile(folder_ / "server.log");
    }
    StartGuard();
  }

  // The guard waits for the end of a pipe only this process writes to:
  // the end of this process closes it.
  void StartGuard() {
    std::string stop = "cd /; ";
    const std::string pg_ctl = "'" + (programs_ / "pg_ctl").string() +
                               "' -D '" + (folder_ / "data").string() +
                               "' -m immediate -w stop >/dev/null 2>&1";
    if (running_) {
      stop += as_other_user_ ? "setpriv --reuid=" + std::to_string(uid_) +
                                   " --regid=" + std::to_string(gid_) +
                                   " --clear-groups " + pg_ctl + "; "
                             : pg_ctl + "; ";
    }
    stop += "rm -rf '" + folder_.string() + "'";
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    guard_ = fork();
    if (guard_ == 0) {
      // Its own session: a timeout that ends the test's process group
      // leaves the guard to clean up.
      setsid();
      close(ends[1]);
      char byte;
      ssize_t got = 0;
      do {
        got = read(ends[0], &byte, 1);
      } while (got > 0 || (got < 0 && errno == EINTR));
      execl("/bin/sh", "sh", "-c", stop.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[0]);
    guard_pipe_ = ends[1];
  }

  void Stop() {
    if (guard_ > 0) {
      close(guard_pipe_);
      waitpid(guard_, nullptr, 0);
      return;
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path programs_;
  std::filesystem::path folder_;
  bool as_other_user_ = false;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  int port_ = 0;
  bool running_ = false;
  pid_t guard_ = -1;
  int guard_pipe_ = -1;
  std::string unavailable_;
  std::string error_;
};

}  // namespace billora::test
