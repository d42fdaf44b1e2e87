#pragma once
// The document commands' decisions that need no window: when the user is
// asked about unsaved changes and with what words, which documents must be
// named before they are saved, what an overwrite costs, and the texts the
// commands show. Texts are CP1250, exactly as the user sees them.

#include <string>
#include <string_view>

namespace billora {

// Status panel 2 while the editor shows an evaluation.
inline constexpr char kEvaluationViewMode[] = "Jav\xEDt\xE1s";
// Status panel 2 around the word-processor route of the open command.
inline constexpr char kWordStartingMode[] = "Word ind\xEDt\xE1sa...";
inline constexpr char kWordDocumentMode[] = "Word dokumentum";

// The refusal of a file without the program's marker.
inline constexpr char kNotMadeHereText[] =
    "\r\nNem a Billoraban k\xE9sz\xFClt!";
// A failed word-processor conversion.
inline constexpr char kWordConversionFailedText[] = "Word RTF ";

// The open and save dialogs ("description|pattern|..." pairs).
inline constexpr char kOpenDialogTitle[] = "Megnyit\xE1s";
inline constexpr char kOpenDialogFilter[] =
    "Rich Text form\xE1tum (*.rtf)|*.RTF|Minden f\xE1jl (*.*)|*.*";
inline constexpr char kSaveDialogFilter[] =
    "Rich Text form\xE1tum (*.RTF)|*.RTF";
inline constexpr char kDefaultDocumentExtension[] = "rtf";

// The editor text is checked against the typing snapshot only up to this
// length (the typing rules' own limit).
inline constexpr std::size_t kSnapshotCheckLimit = 32000;

// What AskSaveChanges needs to know about the document on show.
struct SaveQuestionContext {
  std::string_view document_path;     // DocumentPath
  std::string_view work_file;         // WorkFile
  std::string_view title_name;        // TitleName
  std::string_view last_etalon_path;  // LastEtalonPath
  bool read_only_view = false;        // ReadOnlyView
  bool editor_read_only = false;
  bool teacher_mode = false;  // TeacherMode
};

// Views, read-only documents, a teacher's editor and the work file are
// never worth the question: their changes are dropped silently.
bool NeverAsksToSave(const SaveQuestionContext& context);

// "\r\n" + '"' + name + '"' + " dokumentum megváltozott, menti?", where the
// name is the document path, or "Névtelen" for the title name and the
// etalon.
std::string SaveChangesQuestion(const SaveQuestionContext& context);

// The paths FileSave never writes to: an unnamed document, the work file,
// the title name, the etalon and the stored work all go through save-as.
struct SavePaths {
  std::string_view work_file;         // WorkFile
  std::string_view title_name;        // TitleName
  std::string_view last_etalon_path;  // LastEtalonPath
  std::string_view last_work_path;    // LastWorkPath
};
bool ForcesSaveAs(std::string_view document_path, const SavePaths& paths);

// '"' + path + '"' + "\r\n\r\n" + " nevű állomány már létezik. Felülírható?"
std::string OverwriteQuestion(std::string_view path);

// The name proposed when an evaluation is saved: the file last chosen, less
// its last four characters unless it ends in ".RTF" or ".rtf".
std::string EvaluationSaveProposal(std::string_view last_chosen_file);

// `path` with "." + `extension` appended when its file name has no
// extension (what a save dialog's default extension does).
std::string WithDefaultExtension(std::string_view path,
                                 std::string_view extension);

// Whether a save first checks the editor's text against the typing
// snapshot: only for a typed work that the rules still guard.
struct SnapshotCheckContext {
  bool snapshot_valid = false;  // SnapshotValid
  bool read_only_view = false;  // ReadOnlyView
  bool modified = false;        // the editor's modified flag
  std::size_t text_length = 0;  // CR LF counted as two
  bool rules_lifted = false;    // TeacherMode or CorrectionKeysOn (FileSave)
};
bool AppliesSnapshotCheck(const SnapshotCheckContext& context);

// Status panel 3 holds the folder-access error of the start-up: opening a
// document must not wipe it.
bool IsFolderAccessErrorStatus(std::string_view panel_text);

}  // namespace billora
