#include "engine/shell/office_worker.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/shell/child_process.h"
#include "engine/shell/program_file_trust.h"
#include "engine/text/cp1250.h"

#ifndef BILLORA_OFFICE_WORKER_BUILD_PATH
#define BILLORA_OFFICE_WORKER_BUILD_PATH ""
#endif
#ifndef BILLORA_OFFICE_WORKER_INSTALL_PATH
#define BILLORA_OFFICE_WORKER_INSTALL_PATH ""
#endif

namespace billora {
namespace {

namespace fs = std::filesystem;

constexpr char kWorkerName[] = "billora-office-worker.py";
// Python and UNO load before LibreOffice is even asked to start.
constexpr int kWorkerStartSlackMs = 15000;

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A program name as execvp would find it; empty when it cannot be run.
std::string FindProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos)
    return IsExecutableFile(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

std::string SofficeName(const OfficeSettings& settings) {
  return settings.soffice_program.empty() ? "soffice"
                                          : settings.soffice_program;
}

// The installed copy comes before the one next to the executable: a
// program started from some other folder (a copy a student made) must not
// bring its own worker along.
std::string FindWorkerScript(const OfficeSettings& settings) {
  if (!settings.worker_script.empty()) return settings.worker_script;
  if (const char* env = std::getenv("BILLORA_OFFICE_WORKER"); env && *env)
    return env;
  if (IsFile(BILLORA_OFFICE_WORKER_INSTALL_PATH))
    return BILLORA_OFFICE_WORKER_INSTALL_PATH;
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::string beside = (self.parent_path() / kWorkerName).string();
    if (IsFile(beside)) return beside;
  }
  return BILLORA_OFFICE_WORKER_BUILD_PATH;
}

std::string Hex(const std::string& text) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() * 2);
  for (unsigned char c : text) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

bool Unhex(const std::string& hex, std::string& out) {
  if (hex.size() % 2 != 0) return false;
  out.clear();
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = value(hex[i]), lo = value(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(
        start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

ErrorKind KindFromWorker(const std::string& name) {
  if (name == "NotStarted") return ErrorKind::kNotStarted;
  if (name == "TimedOut") return ErrorKind::kTimedOut;
  if (name == "Crashed") return ErrorKind::kCrashed;
  if (name == "PasswordProtected") return ErrorKind::kPasswordProtected;
  if (name == "CannotWrite") return ErrorKind::kCannotWrite;
  return ErrorKind::kCannotRead;
}

std::string FormatCm(double cm) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << cm;
  return out.str();
}

double Mm100ToPoints(const std::string& field) {
  // The worker writes plain numbers; the program's locale must not read them.
  double mm100 = 0;
  std::from_chars(field.data(), field.data() + field.size(), mm100);
  return mm100 * 72.0 / 2540.0;
}

std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string Upper(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The worker speaks UTF-8 only. Names that are not UTF-8 (a one-byte
// character set) are met under plain ASCII names in a private folder: a
// link to the source, exports written there and moved into place.
class AsciiNames {
 public:
  ~AsciiNames() {
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }
  // The name to give the worker for the source; empty when no link could be
  // made.
  std::string Source(const std::string& source) {
    if (IsValidUtf8(source)) return source;
    std::string name = Folder();
    if (name.empty()) return {};
    name += "/source" + fs::path(source).extension().string();
    std::error_code ec;
    fs::create_symlink(fs::absolute(source, ec), name, ec);
    return ec ? std::string() : name;
  }
  std::string Export(const std::string& path) {
    if (IsValidUtf8(path)) return path;
    std::string name = Folder();
    if (name.empty()) return path;
    name += "/export" + std::to_string(moves_.size()) +
            fs::path(path).extension().string();
    moves_.emplace_back(name, path);
    return name;
  }
  // Moves the exports to their own names; false when one cannot be placed.
  bool Place(std::string& failed) {
    for (const auto& [from, to] : moves_) {
      std::error_code ec;
      fs::rename(from, to, ec);
      if (ec) {
        // Another file system: copy, then drop the original.
        ec.clear();
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec) {
          failed = to;
          return false;
        }
      }
    }
    return true;
  }

 private:
  std::string Folder() {
    if (folder_.empty()) {
      std::string pattern =
          (fs::temp_directory_path() / "billora-names-XXXXXX").string();
      if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    }
    return folder_;
  }

  std::string folder_;
  std::vector<std::pair<std::string, std::string>> moves_;
};

}  // namespace

OfficeWorker::OfficeWorker(OfficeSettings settings)
    : settings_(std::move(settings)) {}

OfficeWorker::~OfficeWorker() {
  Stop();
  if (!own_profile_.empty()) {
    std::error_code ec;
    fs::remove_all(own_profile_, ec);
  }
}

bool OfficeWorker::Installed(const OfficeSettings& settings) {
  std::string python = FindProgram(settings.python_program);
  if (FindProgram(SofficeName(settings)).empty() || python.empty())
    return false;
  // The rendered lines of a conversion come from pdftotext.
  if (FindProgram("pdftotext").empty()) return false;
  if (!IsFile(FindWorkerScript(settings))) return false;
  ChildProcess probe;
  // Isolated: "-c" would otherwise look for "uno" in the current folder
  // first, which may be a class folder that students write.
  if (!probe.Start({python, "-I", "-c", "import uno"}, {})) return false;
  if (!probe.WaitExit(20000)) return false;
  return WIFEXITED(probe.exit_status()) &&
         WEXITSTATUS(probe.exit_status()) == 0;
}

void OfficeWorker::Warm() {
  if (child_ && child_->running()) return;
  std::string soffice = FindProgram(SofficeName(settings_));
  std::string python = FindProgram(settings_.python_program);
  std::string script = FindWorkerScript(settings_);
  if (soffice.empty() || python.empty() || !IsFile(script)) return;
  // The worker runs with this user's rights: one that another account could
  // have replaced is never started.
  if (!ProgramFileExposure(script, ::geteuid()).empty()) return;
  std::string profile = settings_.profile_folder;
  if (profile.empty()) {
    if (own_profile_.empty()) {
      std::string pattern =
          (fs::temp_directory_path() / "billora-office-XXXXXX").string();
      if (mkdtemp(pattern.data()) == nullptr) return;
      own_profile_ = pattern;
    }
    profile = own_profile_;
  }
  child_ = std::make_unique<ChildProcess>();
  if (!child_->Start({python, script, soffice, profile,
                      std::to_string(settings_.start_timeout_ms)},
                     {})) {
    child_.reset();
    return;
  }
  ready_ = false;
  started_ = std::chrono::steady_clock::now();
}

Expected<void> OfficeWorker::EnsureReady() {
  // A worker that died while idle is replaced without troubling the job.
  if (child_ && child_->WaitExit(0)) Stop();
  if (ready_ && child_ && child_->running()) return {};
  if (!child_ || !child_->running()) {
    Stop();
    if (FindProgram(SofficeName(settings_)).empty())
      return Error{ErrorKind::kNotFound,
                   "LibreOffice (" + SofficeName(settings_) + ") not found"};
    if (FindProgram(settings_.python_program).empty())
      return Error{ErrorKind::kNotFound,
                   "Python (" + settings_.python_program + ") not found"};
    const std::string script = FindWorkerScript(settings_);
    if (!IsFile(script))
      return Error{ErrorKind::kNotFound, "worker script not found: " + script};
    if (std::string why = ProgramFileExposure(script, ::geteuid());
        !why.empty()) {
      return Error{ErrorKind::kUntrusted, why};
    }
    Warm();
    if (!child_)
      return Error{ErrorKind::kNotStarted,
                   "the office worker could not be started"};
  }
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - started_)
                    .count();
  int left = std::max<int>(0, settings_.start_timeout_ms + kWorkerStartSlackMs -
                                  static_cast<int>(waited));
  std::string line;
  auto status = child_->ReadLine(left, line);
  if (status == ChildProcess::ReadStatus::kTimedOut) {
    Stop();
    return Error{ErrorKind::kNotStarted, "LibreOffice did not start in time"};
  }
  if (status == ChildProcess::ReadStatus::kEnded) {
    Stop();
    return Error{ErrorKind::kNotStarted, "the office worker ended at start"};
  }
  std::vector<std::string> fields = SplitTabs(line);
  if (fields.size() >= 2 && fields[0] == "READY" &&
      Unhex(fields[1], version_)) {
    ready_ = true;
    return {};
  }
  std::string detail = "the office worker gave no start answer";
  if (fields.size() >= 3 && fields[0] == "ERR") Unhex(fields[2], detail);
  Stop();
  return Error{ErrorKind::kNotStarted, detail};
}

Expected<DocumentFacts> OfficeWorker::Convert(
    const std::string& source, const std::vector<ExportRequest>& exports) {
  if (Expected<void> ready = EnsureReady(); !ready) return ready.failure();

  AsciiNames names;
  std::string worker_source = names.Source(source);
  if (worker_source.empty()) {
    return Error{ErrorKind::kCannotRead,
                 "cannot reach the document under a plain name"};
  }
  std::string request =
      "CONVERT\t" + Hex(worker_source) + "\t" + std::to_string(exports.size());
  for (const ExportRequest& e : exports) {
    request += "\t" + Hex(names.Export(e.path)) + "\t";
    if (e.page) {
      request += FormatCm(e.page->left_cm) + "," + FormatCm(e.page->right_cm) +
                 "," + FormatCm(e.page->top_cm) + "," +
                 FormatCm(e.page->bottom_cm);
    } else {
      request += "-";
    }
    request += e.without_headers_and_footers ? "\t0" : "\t1";
  }
  if (!child_->WriteLine(request)) {
    Stop();
    return Error{ErrorKind::kCrashed, "the office worker is gone"};
  }
  std::string line;
  auto status = child_->ReadLine(settings_.job_timeout_ms, line);
  if (status == ChildProcess::ReadStatus::kTimedOut) {
    // A worker stuck in a job would not answer a polite end either.
    ready_ = false;
    Stop();
    return Error{ErrorKind::kTimedOut,
                 "LibreOffice did not finish the job in time"};
  }
  if (status == ChildProcess::ReadStatus::kEnded) {
    Stop();
    return Error{ErrorKind::kCrashed, "the office worker ended during the job"};
  }
  std::vector<std::string> fields = SplitTabs(line);
  if (fields.size() == 6 && fields[0] == "OK") {
    DocumentFacts facts;
    std::string header;
    if (Unhex(fields[1], facts.version) && Unhex(fields[5], header)) {
      facts.left_margin_pt = Mm100ToPoints(fields[2]);
      facts.right_margin_pt = Mm100ToPoints(fields[3]);
      facts.courier12 = fields[4] == "1";
      facts.header_text = header;
      std::string failed;
      if (!names.Place(failed))
        return Error{ErrorKind::kCannotWrite, "cannot write " + failed};
      return facts;
    }
  } else if (fields.size() >= 3 && fields[0] == "ERR") {
    Error error{KindFromWorker(fields[1]), ""};
    if (!Unhex(fields[2], error.message)) error.message = "unknown failure";
    // The document's own faults leave the instance as it was; anything else
    // means LibreOffice can no longer be trusted.
    if (error.kind != ErrorKind::kCannotRead &&
        error.kind != ErrorKind::kPasswordProtected &&
        error.kind != ErrorKind::kCannotWrite)
      Stop();
    return error;
  }
  ready_ = false;
  Stop();
  return Error{ErrorKind::kCrashed, "the office worker answered garbage"};
}

std::vector<int> OfficeWorker::OwnProcessIds() const {
  std::vector<int> own;
  if (!child_ || !child_->running()) return own;
  int group = child_->pid();
  own = LiveGroupMembers(group);
  if (std::find(own.begin(), own.end(), group) == own.end())
    own.insert(own.begin(), group);
  return own;
}

void OfficeWorker::Stop() {
  if (child_) {
    // End of input asks the worker to close LibreOffice itself; whatever is
    // left after a short wait is killed with the whole group.
    child_->CloseInput();
    if (ready_) child_->WaitExit(5000);
    child_->Kill();
    child_.reset();
  }
  ready_ = false;
}

int CountOfficeProcesses(const std::vector<int>& own) {
  int count = 0;
  for (int pid : ProcessIds()) {
    if (std::find(own.begin(), own.end(), pid) != own.end()) continue;
    std::string base = "/proc/" + std::to_string(pid);
    // Another account's LibreOffice is not this user's to close.
    struct stat owner {};
    if (::stat(base.c_str(), &owner) != 0 || owner.st_uid != ::geteuid())
      continue;
    // An ended process not yet reaped (a zombie) runs nothing.
    std::string stat = ReadSmallFile(base + "/stat");
    size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size() ||
        stat[close + 2] == 'Z' || stat[close + 2] == 'X')
      continue;
    std::string comm = ReadSmallFile(base + "/comm");
    std::error_code ec;
    std::string exe = fs::read_symlink(base + "/exe", ec).filename().string();
    if (Upper(comm).find("SOFFICE") != std::string::npos ||
        Upper(exe).find("SOFFICE") != std::string::npos)
      ++count;
  }
  return count;
}

}  // namespace billora
