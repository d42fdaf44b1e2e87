#pragma once
// The upload-error log, written next to the work package before the upload
// and deleted once the full upload is confirmed: a log left behind marks a
// package the servers may not have. Also the summary lines of a writing
// that is ready for upload. Texts are CP1250.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace billora {

// The finish time as it goes into a file name: "." removed, " " → "_",
// ":" → "-".
std::string FileNameTimeText(std::string_view date_time_text);

// "_Hiba-verseny_" (competition) or "_Hiba-" + the finish time for a file
// name + "_" + StudentName + "-" + UploadId + ".txt", as one file name.
std::filesystem::path UploadErrorLogName(bool competition,
                                         std::string_view finish_time_text,
                                         std::string_view student_name,
                                         std::string_view upload_id);

// The log in the folder of the package.
std::filesystem::path UploadErrorLogPath(
    const std::filesystem::path& package_file, bool competition,
    std::string_view finish_time_text, std::string_view student_name,
    std::string_view upload_id);

// The five lines: the heading, the package's path, the finish time, the
// user and a rule of 58 hyphens.
std::vector<std::string> UploadErrorLogLines(
    const std::filesystem::path& package_file,
    std::string_view finish_time_text, std::string_view user_name);

// The lines joined, each ended by CR LF.
std::string UploadErrorLogText(const std::vector<std::string>& lines);

struct UploadSummaryInput {
  bool competition = false;
  std::string student_name;
  std::string upload_id;
  std::string download_time_text;
  std::string finish_time_text;
  std::string preliminary_result;
  std::filesystem::path package_file;
};

// The seven lines of a writing ready for upload, each at most 80
// characters.
std::vector<std::string> UploadSummaryLines(const UploadSummaryInput& input);

}  // namespace billora
