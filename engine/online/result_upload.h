#pragma once
// The result upload after the evaluation of an online writing: the work
// package is written (its copy in DataRoot and the upload-error log with
// it), then sent twice through the upload page, first as the short upload
// and then in full, each retried once, and the writer is told how it went.
// A confirmed full upload deletes the error log; otherwise the log and the
// package stay for the manual upload.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures/scoring.h"
#include "engine/online/served_text.h"
#include "engine/online/upload_channel.h"

namespace billora {

struct ResultUploadInput {
  // What goes into the package (texts CP1250).
  std::string preliminary_result;        // PreliminaryResult
  std::filesystem::path work_text_file;  // WorkTextFile
  std::string editor_text;               // the evaluated work, CR LF
  std::string irregularity_marks;        // IrregularityMarks
  int minutes = 0;                       // of the per-minute breakdown
  std::string student_name;              // StudentName
  CopyTextLanguage language = CopyTextLanguage::kHungarian;
  std::string category_code;  // CategoryCode
  // The copy text and how it was typed, for the server's own evaluation.
  std::optional<ServedText> served_text;
  // Where it is kept.
  std::filesystem::path personal_folder;  // PersonalFolder; empty: unknown
  std::filesystem::path work_file;        // WorkFile
  std::filesystem::path data_root;        // DataRoot
  std::filesystem::path temp_folder;      // TempFolder
  std::string download_stamp;             // the time digits and milliseconds of
                                          // DownloadTime, as in the work code
  // Times and sender.
  std::string download_time_text;  // default date-time text of DownloadTime
  std::string finish_time_text;    // default date-time text of the finish
  std::string user_name;           // the operating system's user name
  std::string sender_address;      // SenderAddress; empty: by the mode
};

struct ResultUploadHooks {
  // The competition's 30-second idle timer off (false) or on (true).
  std::function<void(bool)> set_idle_timer;
  // The summary window " A munka feltöltésre kész"; returns when it has
  // closed. It shows the summary lines in a competition and saves its
  // capture to SummaryBitmapFile.
  std::function<void(const std::vector<std::string>& summary_lines,
                     const std::filesystem::path& package_file)>
      show_summary;
  // The main window's title, for the final notice.
  std::function<void(std::string_view)> set_title;
  // Opens a folder in the system's file manager.
  std::function<void(const std::filesystem::path&)> open_folder;
  // A millisecond tick count, to measure how long the upload took.
  std::function<std::int64_t()> tick_ms;
};

struct ResultUploadOutcome {
  bool any_upload_succeeded = false;
  bool full_upload_confirmed = false;  // UploadConfirmed
  bool competition_enabled = false;    // CompetitionEnabled: the error log
                                       // was there and is now deleted
  std::filesystem::path package_file;  // PackageFile
  std::filesystem::path error_log;     // UploadErrorLog
  int seconds = 0;                     // whole seconds the upload took
};

// The summary window's capture: PackageFile without its extension + "-" +
// the current milliseconds + ".bmp".
std::filesystem::path SummaryBitmapFile(
    const std::filesystem::path& package_file, int millisecond);

// The information box when the package to send is not there.
std::string MissingPackageText(const std::filesystem::path& package_file);

// The information box when no upload of the writing succeeded.
std::string FailedUploadNotice(const std::filesystem::path& package_file);

// The whole run. `state` gives the mode and UploadId, counts the successful
// uploads and ends with UploadConfirmed. Messages go through the upload
// channel's window.
ResultUploadOutcome RunResultUpload(UploadChannel& channel, UploadState& state,
                                    const ResultUploadInput& input,
                                    const ResultUploadHooks& hooks);

}  // namespace billora
