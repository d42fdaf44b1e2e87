/*
 * Window-free decisions for the document commands: when to ask about unsaved changes and with what
 * text, which paths must go through save-as, the overwrite question, the name proposed for an
 * evaluation save, the default extension and when the snapshot check runs. Each function compares
 * its inputs with paths and constants passed in and keeps no state, so they can be called in any
 * order.
 */
#include "engine/shell/document_rules.h"

#include "engine/shell/document_title.h"
#include "engine/shell/shell_messages.h"

namespace billora {

// Any one of the four conditions is enough; the work-file test is an exact string comparison, so
// another spelling of the same path still gets the question.
bool NeverAsksToSave(const SaveQuestionContext& context) {
  return context.read_only_view || context.editor_read_only ||
         context.teacher_mode || context.document_path == context.work_file;
}

std::string SaveChangesQuestion(const SaveQuestionContext& context) {
  // The title name and the etalon are both shown as unnamed, so neither path appears in the
  // question.
  const bool unnamed = context.document_path == context.title_name ||
                       context.document_path == context.last_etalon_path;
  const std::string name =
      unnamed ? kUnnamedDocument : std::string(context.document_path);
  return "\r\n\"" + name + "\" dokumentum megv\xE1ltozott, menti?";
}

// Exact string comparisons only; a path that differs in case or separators from these is saved in
// place.
bool ForcesSaveAs(std::string_view document_path, const SavePaths& paths) {
  return document_path == kUnnamedDocument ||
         document_path == paths.work_file ||
         document_path == paths.title_name ||
         document_path == paths.last_etalon_path ||
         document_path == paths.last_work_path;
}

std::string OverwriteQuestion(std::string_view path) {
  return "\"" + std::string(path) +
         "\"\r\n\r\n nev\xFB \xE1llom\xE1ny m\xE1r l\xE9tezik. "
         "Fel\xFCl\xEDrhat\xF3?";
}

std::string EvaluationSaveProposal(std::string_view last_chosen_file) {
  // The last four characters are dropped whatever they are: "A.doc" gives "A", "ABCDE" gives "A",
  // and "A.rtf" stays "A.rtf".
  if (last_chosen_file.size() >= 4) {
    const std::string_view extension =
        last_chosen_file.substr(last_chosen_file.size() - 4);
    if (extension != ".RTF" && extension != ".rtf") {
      return std::string(
          last_chosen_file.substr(0, last_chosen_file.size() - 4));
    }
    return std::string(last_chosen_file);
  }
  // Too short to carry an extension: nothing is left once four are gone.
  return {};
}

std::string WithDefaultExtension(std::string_view path,
                                 std::string_view extension) {
  const std::string name = PathFileName(path);
  // Any dot in the file name counts as an extension, even a leading one, and a path ending in a
  // separator has an empty name and gets nothing appended; "dir.x/a" still becomes "dir.x/a.rtf"
  // because only the name is checked.
  if (name.empty() || name.find('.') != std::string::npos) {
    return std::string(path);
  }
  return std::string(path) + "." + std::string(extension);
}

bool AppliesSnapshotCheck(const SnapshotCheckContext& context) {
  // Both length bounds are inclusive: a text of 1 to 32000 characters is checked, while an empty
  // or longer text skips the check.
  return context.snapshot_valid && !context.read_only_view &&
         context.modified && context.text_length >= 1 &&
         context.text_length <= kSnapshotCheckLimit && !context.rules_lifted;
}

// An exact match with kAccessErrorStatus; any other panel text may be overwritten.
bool IsFolderAccessErrorStatus(std::string_view panel_text) {
  return panel_text == kAccessErrorStatus;
}

}  // namespace billora
