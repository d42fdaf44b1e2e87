/*
 * Builds the main window's caption from the document path and a TitleContext. DocumentTitle tests
 * the path in a fixed order, anonymous first and online text second, and only for an ordinary file
 * does it consult the work file and the teacher mode. PathFileName and the two substring tests are
 * its helpers.
 */
#include "engine/shell/document_title.h"

namespace billora {
namespace {

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

std::string PathFileName(std::string_view path) {
  // Both separators are accepted, so "C:\a\b.rtf" and "a/b.rtf" both give "b.rtf"; a path ending
  // in a separator gives an empty name.
  const size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path
                                                     : path.substr(slash + 1));
}

bool IsAnonymousPath(std::string_view path) {
  // These are substring tests, so a folder named this way makes every file inside it anonymous.
  return Contains(path, kUnnamedDocument) || Contains(path, "Nevtelen");
}

bool IsOnlineTextPath(std::string_view path, bool online_text) {
  return Contains(path, "Internet.txt") ||
         (online_text && Contains(path, "_1.rtf"));
}

std::optional<std::string> DocumentTitle(std::string_view path,
                                         const TitleContext& context) {
  // Anonymity is tested first, so an anonymous path is never treated as an online text or as the
  // work file.
  if (IsAnonymousPath(path)) return std::string(kAnonymousWindowTitle);
  if (!IsOnlineTextPath(path, context.online_text)) {
    // The work file is looked at only for paths that are not online texts.
    if (path == context.work_file) return std::nullopt;
    const std::string_view owner =
        context.teacher_mode ? kApplicationTitle : context.title_name;
    return PathFileName(path) + " - " + std::string(owner);
  }
  // Example: with no practice title and student name "S", the caption is "VERSENY - S".
  const std::string prefix = context.practice_text_title.empty()
                                 ? std::string("VERSENY")
                                 : std::string(context.practice_text_title);
  return prefix + " - " + std::string(context.student_name);
}

}  // namespace billora
