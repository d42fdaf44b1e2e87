#pragma once
// LibreOffice as the program's word processor: one headless instance per
// OfficeWorker, driven over UNO by a small Python worker script that reads
// one request per line on stdin and answers one line on stdout. The worker
// and its LibreOffice run in their own process group, so a hung or broken
// job ends them all at once and the next call starts afresh.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/expected.h"

namespace billora {

struct OfficeSettings {
  std::string soffice_program;  // empty: "soffice" on PATH
  std::string python_program = "/usr/bin/python3";
  std::string worker_script;     // empty: $BILLORA_OFFICE_WORKER, else the
                                 // installed "billora-office-worker.py" (as
                                 // CMake configured it), else the one next to
                                 // the running executable (/proc/self/exe),
                                 // else the build tree's bin folder's
  std::string profile_folder;    // the instance's own LibreOffice profile
                                 // (created when missing); empty: a fresh
                                 // temporary folder removed by the destructor
  int start_timeout_ms = 60000;  // LibreOffice start
  int job_timeout_ms = 30000;    // one job
};

// Paper A4 and these margins. (PageSetup in styled_document.h is the
// documents' own, in twips.)
struct OfficePageSetup {
  double left_cm = 2.5, right_cm = 2.5, top_cm = 2.5, bottom_cm = 2.5;
};

struct ExportRequest {
  std::string path;  // format by extension: .rtf .pdf .txt (UTF-8, one line per
                     // paragraph) .odt .docx
  std::optional<OfficePageSetup>
      page;  // set: A4 and these margins on every page style before export
  bool without_headers_and_footers =
      false;  // page headers and footers left out of this export only
};

struct DocumentFacts {
  std::string version;  // LibreOffice's version text, e.g. "7.4.7.2"
  double left_margin_pt = 0,
         right_margin_pt = 0;  // page style of the first paragraph
  bool courier12 =
      false;  // the character two before the end is in a font whose name
              // contains "Courier New" at 12 pt (a text of <= 2 chars: true)
  std::string header_text;  // that page style's header text, UTF-8, paragraphs
                            // joined by "\n"
};

class ChildProcess;

class OfficeWorker {
 public:
  explicit OfficeWorker(OfficeSettings settings = {});
  ~OfficeWorker();  // ends the worker and its LibreOffice (whole process group)
  OfficeWorker(const OfficeWorker&) = delete;
  OfficeWorker& operator=(const OfficeWorker&) = delete;

  static bool Installed(const OfficeSettings& settings =
                            {});  // soffice + python3 with uno + script found
  void Warm();  // starts the instance in the background, returns at once
  // Opens `source` read-only (the file is never written), writes every export,
  // returns the facts. A failed, hung (timeout) or crashed job ends the worker
  // process group; the next call starts anew. An error (one line, UTF-8) is
  // kNotFound (LibreOffice, Python or the worker script missing), kUntrusted
  // (the worker script could have been changed by another account; the
  // message, Hungarian CP1250, says which file or folder), kNotStarted,
  // kTimedOut, kCrashed, kCannotRead (the document cannot be opened),
  // kPasswordProtected or kCannotWrite (an export).
  Expected<DocumentFacts> Convert(const std::string& source,
                                  const std::vector<ExportRequest>& exports);
  std::vector<int> OwnProcessIds()
      const;  // worker and LibreOffice processes it started

 private:
  Expected<void> EnsureReady();
  void Stop();

  OfficeSettings settings_;
  std::string
      own_profile_;  // temporary profile made here, removed by the destructor
  std::unique_ptr<ChildProcess> child_;  // the running worker, or null
  bool ready_ = false;                   // the worker said LibreOffice is up
  std::chrono::steady_clock::time_point
      started_;  // when the worker was started
  std::string version_;
};

// Running processes of this user whose executable name, upper-cased,
// contains "SOFFICE" (soffice, soffice.bin), less the ones in `own`. Reads
// /proc.
int CountOfficeProcesses(const std::vector<int>& own);

}  // namespace billora
