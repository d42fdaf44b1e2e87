/*
 * Runs the teacher's results register. EredmClick asks before starting or stopping, and
 * SetRecording resets the recording state in ProgramState and adds the export item to PopupMenu1
 * or removes it. While recording, LocMenuExpClick takes the evaluated result through the entry
 * dialog into the register file and keeps the last entry for the next prefill. A failed write ends
 * the recording with an error. The register view in the editor is marked by the text of panel 2,
 * which the export and the start both check.
 */
#include "app/records/register_commands.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <system_error>

#include "app/measures/evaluation_command.h"
#include "app/records/choice_commands.h"
#include "app/records/eredm_form.h"
#include "app/shell/document_commands.h"
#include "app/shell/popup_menus.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/window_context.h"
#include "app/typing/typing_controller.h"
#include "engine/records/register_csv.h"
#include "engine/records/register_messages.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/document_title.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

bool HasContent(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code form does not throw, so a missing or unreadable file counts as empty.
  const auto size = std::filesystem::file_size(path, error);
  return !error && size > 0;
}

}  // namespace

RegisterCommands::RegisterCommands(WindowContext& form,
                                   EvaluationCommand& evaluation)
    : form_(form), evaluation_(evaluation) {
  hooks_.beep = [] { QApplication::beep(); };
  hooks_.edit_entry = [&form](const RegisterEntry& prefill,
                              const std::vector<std::string>& memo_lines)
      -> std::optional<RegisterEntry> {
    // The dialog is modal, owned by the main window, and gets the prefill and the work's memo
    // lines.
    TEredmForm dialog(prefill, memo_lines, &form.widget());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Entry();
  };
  // The item is made once here and enters the pop-up menu only while a recording runs.
  export_item_ = new QAction(ToQString(kRegisterExportItem), this);
  export_item_->setObjectName(QStringLiteral("LocMenuExp"));
  connect(export_item_, &QAction::triggered, this,
          &RegisterCommands::LocMenuExpClick);

  QAction* eredm = form.ActionNamed(QStringLiteral("EredmItem"));
  if (eredm != nullptr) {
    // It is checkable so its tick can show whether the register records.
    eredm->setCheckable(true);
    connect(eredm, &QAction::triggered, this, &RegisterCommands::EredmClick);
  }
  if (QAction* csv = form.ActionNamed(QStringLiteral("EredmCsvItem"))) {
    connect(csv, &QAction::triggered, this, &RegisterCommands::CsvExportClick);
    // A teacher tool like the register itself.
    if (eredm != nullptr) {
      // The CSV item is enabled exactly when the register item is, now and after every change of
      // it.
      csv->setEnabled(eredm->isEnabled());
      connect(eredm, &QAction::changed, csv,
              [csv, eredm] { csv->setEnabled(eredm->isEnabled()); });
    }
  }
}

RegisterCommands::~RegisterCommands() = default;

std::string RegisterCommands::RegisterText() const {
  return form_.state().startup.layout.export_file;
}

std::filesystem::path RegisterCommands::RegisterFile() const {
  return NativePath(RegisterText());
}

void RegisterCommands::EredmClick() {
  if (form_.state().register_recording.recording) {
    StopRecording();
  } else {
    StartRecording();
  }
  // The item shows the recording, whatever the click made of its check.
  if (QAction* eredm = form_.ActionNamed(QStringLiteral("EredmItem"))) {
    eredm->setChecked(form_.state().register_recording.recording);
  }
}

void RegisterCommands::SetRecording(bool on) {
  RegisterRecording& recording = form_.state().register_recording;
  // Starting and stopping both begin from an empty recording state, so the previous entry and the
  // counts do not carry over.
  recording = RegisterRecording{};
  recording.recording = on;
  if (QAction* eredm = form_.ActionNamed(QStringLiteral("EredmItem"))) {
    eredm->setChecked(on);
  }
  QMenu* menu = form_.popups().PopupMenu1();
  if (on) {
    menu->addAction(export_item_);
  } else {
    menu->removeAction(export_item_);
  }
}

void RegisterCommands::StartRecording() {
  Prompter& prompter = form_.prompter();
  if (!prompter.Confirm(kRegisterStartQuestion)) return;
  // Recording is switched on before the file checks, so each failure below goes through
  // StopOnWriteFailure, which switches it off again.
  SetRecording(true);
  const std::filesystem::path path = RegisterFile();
  Expected<void> written;
  if (HasContent(path)) {
    const Expected<std::vector<std::string>> read = ReadRegisterLines(path);
    if (!read) {
      // A register that cannot be read is neither shown nor offered to be
      // emptied: answering No would wipe results nobody has seen.
      StopOnWriteFailure();
      return;
    }
    ShowRegister(*read);
    // Answering No empties the register file. If the editor still shows the register view, it is
    // emptied too and left unmodified.
    if (!prompter.Confirm(kRegisterContinueQuestion + RegisterText())) {
      written = ClearRegisterFile(path);
      if (written.ok() && form_.PanelText(2) == kRegisterViewMode) {
        form_.Editor()->clear();
        form_.Editor()->document()->setModified(false);
      }
    }
  }
  // This runs after a kept register, a cleared one or none at all, and makes sure the file exists.
  if (written.ok()) written = EnsureRegisterFile(path);
  if (!written.ok()) StopOnWriteFailure();
}

void RegisterCommands::StopOnWriteFailure() {
  SetRecording(false);
  form_.prompter().Error(RegisterCannotWriteMessage(FolderOf(RegisterText())));
}

void RegisterCommands::StopRecording() {
  if (!form_.prompter().Confirm(kRegisterStopQuestion)) return;
  SetRecording(false);
  const Expected<std::vector<std::string>> read =
      ReadRegisterLines(RegisterFile());
  // An unreadable register is simply not shown when stopping.
  if (read) ShowRegister(*read);
}

// Read-only, black and plain, under the register's path, like every view
// of a stored document; the document has no file of its own, so that a
// save cannot write the numbered view over the register.
bool RegisterCommands::ShowRegister(const std::vector<std::string>& lines) {
  DocumentCommands& documents = form_.documents();
  // If the new document is refused because the save question was cancelled, the editor stays as it
  // was.
  if (!documents.FileNew()) return false;
  documents.ShowDocumentTitle(kUnnamedDocument);
  QTextEdit* editor = form_.Editor();
  QStringList numbered;
  for (const std::string& line : NumberedRegisterLines(lines)) {
    numbered << ToQString(line);
  }
  QTextCharFormat plain;
  plain.setForeground(QColor(Qt::black));
  plain.setFontWeight(QFont::Normal);
  plain.setFontItalic(false);
  plain.setFontUnderline(false);
  QTextCursor cursor(editor->document());
  // The plain format is merged into the cursor of the new, empty document and then used for the
  // inserted text, so the register shows in black whatever format the editor had.
  cursor.mergeCharFormat(plain);
  cursor.insertText(numbered.join(QLatin1Char('\n')), cursor.charFormat());
  editor->moveCursor(QTextCursor::Start);
  editor->setReadOnly(true);
  editor->document()->setModified(false);
  form_.documents().ShowModified(false);
  form_.widget().setWindowTitle(ToQString(RegisterText()));
  // Panel 2 marks the register view; StartRecording checks it before emptying the editor.
  form_.SetPanelText(2, kRegisterViewMode);
  return true;
}

bool RegisterCommands::ExportFirst() {
  RegisterRecording& recording = form_.state().register_recording;
  // Whether to export is left to ExportsBeforeWorkChoice, which is given the recording and whether
  // an evaluation is on display.
  if (!ExportsBeforeWorkChoice(recording,
                               form_.PanelText(2) == kEvaluationViewMode)) {
    return false;
  }
  LocMenuExpClick();
  return true;
}

void RegisterCommands::LocMenuExpClick() {
  ProgramState& state = form_.state();
  RegisterRecording& recording = state.register_recording;
  // Without a recording the command does nothing, not even a warning.
  if (!recording.recording) return;
  const ShownEvaluation* shown = evaluation_.shown();
  if (form_.PanelText(2) != kEvaluationViewMode || shown == nullptr) {
    if (hooks_.beep) hooks_.beep();
    form_.prompter().Warn(kRegisterOnlyAfterEvaluation);
    return;
  }
  // The export is counted before the dialog, so a cancelled entry still counts.
  ++recording.exported_count;
  const Evaluation& evaluation = shown->evaluation;
  // Only a stored work names the same work again: every fresh one is
  // typed into the same work file.
  const std::string work = shown->stored_work ? state.document_path : "";
  const RegisterEntry prefill =
      PrefillRegisterEntry(state.document_path, evaluation.score.keystrokes,
                           evaluation.tables.total_errors, recording.previous,
                           recording.previous_work);
  const std::optional<RegisterEntry> entry = hooks_.edit_entry(
      prefill, RegisterMemoLines(evaluation.tables.work_lines,
                                 evaluation.tables.work_text_start));
  // The work choice is marked whether or not the dialog was accepted.
  recording.work_choice = true;
  if (!entry) return;

  const QTime now = hooks_.now();
  const Expected<RegisterExport> result = ExportRegisterEntry(
      RegisterFile(), *entry, recording.previous, now.hour(), now.minute());
  if (!result.ok()) {
    StopOnWriteFailure();
    return;
  }
  // Only after a successful write does the entry, capped, become the previous entry for the next
  // prefill, and its work the previous work.
  recording.previous = CapRegisterEntry(*entry);
  recording.previous_work = work;
  form_.widget().setWindowTitle(
      ToQString(RegisterExportTitle(*entry, result->replaced)));
}

void RegisterCommands::CsvExportClick() {
  const std::filesystem::path path = RegisterFile();
  // A missing or empty file gives a warning without trying the CSV.
  if (!HasContent(path)) {
    form_.prompter().Warn(kRegisterEmpty + RegisterText());
    return;
  }
  const std::filesystem::path csv = RegisterCsvPath(path);
  const Expected<WrittenRegisterCsv> result = WriteRegisterCsv(path, csv);
  if (!result.ok()) {
    form_.prompter().Error(
        RegisterCannotWriteMessage(FolderOf(RegisterText())));
  } else if (result->empty) {
    form_.prompter().Warn(kRegisterEmpty + RegisterText());
  } else {
    form_.prompter().Inform(kRegisterCsvSaved + PathText(csv.string()));
  }
}

}  // namespace billora
