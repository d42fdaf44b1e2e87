/*
 * Builds the name, path and CR LF text of the upload-error log, and the summary lines of a writing
 * cut to 80 characters. UploadErrorLogName converts the finish time with FileNameTimeText and
 * passes the whole assembled name through SafeNameComponent. UploadErrorLogPath places that name
 * in the package's folder. UploadErrorLogLines gives the log's lines and UploadErrorLogText joins
 * them, so the lines are built first and the text from them. No function keeps state.
 */
#include "engine/online/upload_error_log.h"

#include "engine/shell/safe_names.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

// A limit in bytes; for single-byte CP1250 text that is also 80 characters.
constexpr std::size_t kSummaryLineLength = 80;

// The string is taken by value and truncated in place, so the caller's text stays whole. Shorter
// lines come back unchanged.
std::string Cut(std::string line) {
  if (line.size() > kSummaryLineLength) line.resize(kSummaryLineLength);
  return line;
}

}  // namespace

// Example: "x.y z:w" becomes "xy_z-w"; an empty input gives an empty text.
std::string FileNameTimeText(std::string_view date_time_text) {
  std::string text;
  for (const char c : date_time_text) {
    if (c == '.') continue;
    text += c == ' ' ? '_' : c == ':' ? '-' : c;
  }
  return text;
}

std::filesystem::path UploadErrorLogName(bool competition,
                                         std::string_view finish_time_text,
                                         std::string_view student_name,
                                         std::string_view upload_id) {
  // The competition prefix ends in '_' and the other in '-', and the time text follows either
  // directly.
  std::string name = competition ? "_Hiba-verseny_" : "_Hiba-";
  name += FileNameTimeText(finish_time_text);
  name += "_";
  name += student_name;
  name += "-";
  name += upload_id;
  name += ".txt";
  // SafeNameComponent runs over the whole assembled name, so it acts on the student name and
  // upload ID as well as on the fixed parts.
  return NativePath(SafeNameComponent(name));
}

std::filesystem::path UploadErrorLogPath(
    const std::filesystem::path& package_file, bool competition,
    std::string_view finish_time_text, std::string_view student_name,
    std::string_view upload_id) {
  // A package path with no folder part has an empty parent, and the result is then the bare file
  // name, relative to the current folder.
  return package_file.parent_path() /
         UploadErrorLogName(competition, finish_time_text, student_name,
                            upload_id);
}

std::vector<std::string> UploadErrorLogLines(
    const std::filesystem::path& package_file,
    std::string_view finish_time_text, std::string_view user_name) {
  // The package path goes through PathText in its native string form. The last element, a rule of
  // 58 hyphens, closes the entry.
  return {"Sikertelen f\xE1jl felt\xF6lt\xE9se:",
          PathText(package_file.string()), std::string(finish_time_text),
          "Felhaszn\xE1l\xF3 " + std::string(user_name), std::string(58, '-')};
}

std::string UploadErrorLogText(const std::vector<std::string>& lines) {
  std::string text;
  // Every line gets CR LF, the last one included; an empty vector gives an empty text.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> UploadSummaryLines(const UploadSummaryInput& input) {
  // Keeps the preliminary result only up to the first "), ", with the ')' kept: "A (5), B" becomes
  // "A (5)". Without that separator the whole text stays.
  const std::size_t close = input.preliminary_result.find("), ");
  const std::string result =
      close == std::string::npos
          ? input.preliminary_result
          : input.preliminary_result.substr(0, close + 1);
  const std::vector<std::string> lines = {
      (input.competition ? "Versenyz\xF5: " : "Gyakorl\xF3: ") +
          input.student_name + " " + input.upload_id,
      "Let\xF6lt\xE9s: " + input.download_time_text,
      "Befejezve: " + input.finish_time_text,
      result,
      "A munka 1. sz. biztons\xE1gi ment\xE9se itt tal\xE1lhat\xF3:",
      "  " + PathText(input.package_file.string()),
      "Ellen\xF5rizze a felt\xF6lt\xE9s eredm\xE9nyess\xE9g\xE9t az online "
      "eredm\xE9nyjegyz\xE9kben."};
  std::vector<std::string> cut;
  // Each of the seven lines is truncated to kSummaryLineLength bytes, so a long package path may
  // lose its end.
  for (const std::string& line : lines) cut.push_back(Cut(line));
  return cut;
}

}  // namespace billora
