/*
 * Assembles the plain lines of a work package, scrambles and deflates them into the .BIN content,
 * and names and places the package file. WorkPackageLines orders the parts so that the marks line
 * and the name line end the package. WorkPackageText blanks bytes that would scramble into a line
 * end and then scrambles each non-empty line. WorkPackageFileContent deflates that text.
 * PackageFileName and PackageFilePath choose a sanitised name and the folder.
 */
#include "engine/online/work_package.h"

#include "engine/online/package_codec.h"
#include "engine/online/zlib_stream.h"
#include "engine/shell/safe_names.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

// The preliminary result is sent from its 22nd character: past its title
// and the two spaces before the net keystroke count.
constexpr std::size_t kPreliminaryResultSkip = 21;

// Each line from SplitPackageLines is moved, not copied, onto the end of the list.
void AppendLines(std::vector<std::string>& lines, std::string_view text) {
  for (std::string& line : SplitPackageLines(text)) {
    lines.push_back(std::move(line));
  }
}

// Stored byte 1 is plain + 1, later bytes plain + 2.
bool ScramblesToLineEnd(unsigned char plain, bool first) {
  // unsigned char arithmetic wraps. A later byte 0x0B becomes CR (0x0D) and 0x08 becomes LF
  // (0x0A); a first byte 0x0C becomes CR.
  const unsigned char stored = plain + (first ? 1 : 2);
  return stored == '\r' || stored == '\n';
}

}  // namespace

std::string_view PackageLanguageWord(CopyTextLanguage language) {
  switch (language) {
    case CopyTextLanguage::kEnglish:
      return "angol";
    case CopyTextLanguage::kGerman:
      return "nemet";
    // Hungarian, and any value not listed above, reach the "magyar" return.
    case CopyTextLanguage::kHungarian:
      break;
  }
  return "magyar";
}

std::string PackageNameLine(std::string_view student_name,
                            std::string_view upload_id, bool competition,
                            CopyTextLanguage language,
                            std::string_view category_code) {
  // Example: name "N", ID "7", a competition, English and code "C" give "N (7)-v-angol-C".
  std::string line(student_name);
  line += " (";
  line += upload_id;
  line += competition ? ")-v-" : ")-";
  line += PackageLanguageWord(language);
  line += "-";
  line += category_code;
  return line;
}

std::vector<std::string> WorkPackageLines(const WorkPackageInput& input) {
  std::vector<std::string> lines;
  lines.emplace_back();
  // A result of 21 characters or fewer gives an empty line, so the work text still starts on the
  // third line.
  lines.push_back(input.preliminary_result.size() > kPreliminaryResultSkip
                      ? input.preliminary_result.substr(kPreliminaryResultSkip)
                      : std::string());
  AppendLines(lines, input.work_text);
  // Two empty lines separate the work text from the editor's lines.
  lines.emplace_back();
  lines.emplace_back();
  AppendLines(lines, input.editor_text);
  // Before the marks and the name line, which readers find from the end.
  if (!input.served_text_line.empty()) {
    lines.push_back(input.served_text_line);
  }
  // The marks and the minute count share one line: marks "X" and 12 minutes give "X12p".
  lines.push_back(input.irregularity_marks + std::to_string(input.minutes) +
                  "p");
  lines.push_back(input.name_line);
  return lines;
}

std::string WorkPackageText(const std::vector<std::string>& plain_lines) {
  std::string text;
  for (const std::string& line : plain_lines) {
    // Empty lines are not scrambled. Only their CR LF is written, so they read back as empty.
    if (!line.empty()) {
      std::string safe = line;
      for (std::size_t i = 0; i < safe.size(); ++i) {
        // Position 0 uses the first-byte rule and every other position the later-byte rule.
        if (ScramblesToLineEnd(static_cast<unsigned char>(safe[i]), i == 0)) {
          safe[i] = ' ';
        }
      }
      text += ScrambleLine(safe);
    }
    text += "\r\n";
  }
  return text;
}

std::string WorkPackageFileContent(
    const std::vector<std::string>& plain_lines) {
  // The whole text is deflated as a single zlib stream.
  return DeflateZlib(WorkPackageText(plain_lines));
}

std::filesystem::path PackageFileName(std::string_view student_name,
                                      std::string_view upload_id) {
  return NativePath(SafeNameComponent(std::string(student_name) + "-" +
                                      std::string(upload_id) + ".BIN"));
}

std::filesystem::path PackageFilePath(
    const std::filesystem::path& personal_folder,
    const std::filesystem::path& work_file, std::string_view student_name,
    std::string_view upload_id) {
  const std::filesystem::path folder =
      personal_folder.empty() ? work_file.parent_path() : personal_folder;
  return folder / PackageFileName(student_name, upload_id);
}

}  // namespace billora
