#pragma once
// The main window's title rule: what the caption says about the document in
// the editor. An anonymous document shows the program's name, an ordinary
// file its name, an online text what was chosen to be typed and by whom.

#include <optional>
#include <string>
#include <string_view>

namespace billora {

// The caption of an anonymous document, and the program's title in the
// caption of a teacher's file.
inline constexpr char kAnonymousWindowTitle[] = " Billora_Doda - 2.8.2";
inline constexpr char kApplicationTitle[] = "Billora_Doda";

// The name that stands for "no file yet" ("Névtelen").
inline constexpr char kUnnamedDocument[] = "N\xE9vtelen";

struct TitleContext {
  std::string_view work_file;            // WorkFile
  std::string_view title_name;           // TitleName
  std::string_view practice_text_title;  // PracticeTextTitle
  std::string_view student_name;         // StudentName
  bool teacher_mode = false;             // TeacherMode
  bool online_text = false;              // OnlineText
};

// The file name of a path text, after its last "/" or "\".
std::string PathFileName(std::string_view path);

// "Névtelen" or "Nevtelen" appears in the path.
bool IsAnonymousPath(std::string_view path);

// "Internet.txt" appears in the path (a downloaded copy text), or, while a
// downloaded copy text is being written (`online_text`), "_1.rtf" (the
// first evaluation copy of it). Every student's first backup copy ends in
// "_1.rtf" as well: at a classroom station it is an ordinary file.
bool IsOnlineTextPath(std::string_view path, bool online_text);

// The caption for the document at `path` (CP1250); nullopt when the caption
// stays as it is (the work file names no document of its own).
std::optional<std::string> DocumentTitle(std::string_view path,
                                         const TitleContext& context);

}  // namespace billora
