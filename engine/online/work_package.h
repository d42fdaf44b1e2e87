#pragma once
// The work package of an online writing: the plain lines the servers read,
// the ".BIN" file that carries them (every non-empty line scrambled, one
// zlib stream, no check line) and where the package is kept. Texts are
// CP1250.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures/scoring.h"

namespace billora {

// "magyar", "angol" or "nemet".
std::string_view PackageLanguageWord(CopyTextLanguage language);

// StudentName " (" UploadId ")" ("-v-" in a competition, "-" otherwise)
// language "-" CategoryCode.
std::string PackageNameLine(std::string_view student_name,
                            std::string_view upload_id, bool competition,
                            CopyTextLanguage language,
                            std::string_view category_code);

struct WorkPackageInput {
  std::string preliminary_result;  // begins with "ELŐZETES EREDMÉNY: "
  std::string work_text;           // WorkTextFile's content
  std::string editor_text;         // the evaluated work with its header
  std::string irregularity_marks;  // IrregularityMarks
  int minutes = 0;                 // of the evaluation's per-minute breakdown
  std::string name_line;
  std::string served_text_line;  // ServedTextLine; empty: none
};

// An empty line; the preliminary result from its 22nd character; the lines
// of the work text; two empty lines; the editor's lines; the served-text
// line when there is one; the marks with the minute count and "p"; the name
// line.
std::vector<std::string> WorkPackageLines(const WorkPackageInput& input);

// The inflated file: every non-empty line scrambled, each line ended by
// CR LF. A byte whose scrambled form would be a CR or an LF (a control
// character the editor does not produce) is sent as a space, so that the
// reader finds the same lines.
std::string WorkPackageText(const std::vector<std::string>& plain_lines);

// The ".BIN" file's content: WorkPackageText deflated at the default level.
std::string WorkPackageFileContent(const std::vector<std::string>& plain_lines);

// StudentName "-" UploadId ".BIN" as one file name: a path separator or a
// control character in the name becomes "_".
std::filesystem::path PackageFileName(std::string_view student_name,
                                      std::string_view upload_id);

// PackageFile: in the personal documents folder, or in the folder of the
// work file when that folder is not known (empty).
std::filesystem::path PackageFilePath(
    const std::filesystem::path& personal_folder,
    const std::filesystem::path& work_file, std::string_view student_name,
    std::string_view upload_id);

}  // namespace billora
