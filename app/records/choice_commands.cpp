/*
 * Builds ChoiceCommands and holds the helpers that its etalon and work choices share. The
 * constructor gives three hooks a default and connects four named window actions to their click
 * handlers. AskChoicePath opens the document commands' file dialog, starting in the folder of the
 * last chosen path, and records the chosen file. ShowParked puts the hidden EditorE or EditorD
 * copy back into the editor as a read-only view with its title and panel mode. Beep and Pause go
 * through the hooks, so a test that empties a hook skips that step.
 */
#include "app/records/choice_commands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "app/measures/evaluation_command.h"
#include "app/shell/document_commands.h"
#include "app/shell/document_hooks.h"
#include "app/shell/document_reachable.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/rich_text_edits.h"
#include "app/shell/typing_layout.h"
#include "app/shell/window_context.h"
#include "app/typing/typing_controller.h"
#include "app/typing/writing_aids.h"
#include "engine/records/etalon_choice.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

// The stopwatch's duration menu comes up here when the student does not
// keep the preset duration.
constexpr QPoint kDurationMenuPlace(300, 240);
// The font height of a view the choice resets.
constexpr int kViewFontPoints = 11;

}  // namespace

ChoiceCommands::ChoiceCommands(WindowContext& form,
                               EvaluationCommand& evaluation, WritingAids& aids)
    : form_(form), evaluation_(evaluation), aids_(aids) {
  // The constructor sets only these three hooks; the others keep their declared defaults until
  // something else fills them through hooks().
  hooks_.pick_duration = [](QMenu& menu) { menu.exec(kDurationMenuPlace); };
  hooks_.beep = [] { QApplication::beep(); };
  hooks_.pause = [](int ms) { PauseWithEvents(ms); };
  const std::pair<const char*, void (ChoiceCommands::*)()> commands[] = {
      {"KijelMenuItem", &ChoiceCommands::EtlKijelolClick},
      {"EtlMegnzItem", &ChoiceCommands::EtlMegnezClick},
      {"BetoltMenuItem", &ChoiceCommands::DolgBetoltClick},
      {"DMegnezItem", &ChoiceCommands::DolgMegnezClick},
  };
  // An action the window does not have is skipped without notice, so its command is then never
  // connected.
  for (const auto& [name, command] : commands) {
    if (QAction* action = form.ActionNamed(QString::fromLatin1(name))) {
      connect(action, &QAction::triggered, this, command);
    }
  }
}

ChoiceCommands::~ChoiceCommands() = default;

// The view of a parked document starts from plain paragraphs in the editor
// font, black.
void ChoiceCommands::ResetEditorView() {
  QTextEdit* editor = form_.Editor();
  QTextCursor cursor(editor->document());
  // The whole document is selected so that the block merge zeroes the indent and right margin of
  // every paragraph while leaving its other block properties alone.
  cursor.select(QTextCursor::Document);
  QTextBlockFormat paragraph;
  paragraph.setTextIndent(0);
  paragraph.setRightMargin(0);
  cursor.mergeBlockFormat(paragraph);
  QTextCharFormat typing;
  typing.setFontFamilies(
      {ToQString(form_.documents().environment().editor_font_name)});
  typing.setFontPointSize(kViewFontPoints);
  typing.setForeground(QColor(Qt::black));
  typing.setFontItalic(false);
  // This sets the format for text inserted next; characters already in the document keep their own
  // formatting.
  editor->setCurrentCharFormat(typing);
}

// EditorE or EditorD back in the editor, read-only, as the commands that
// show them leave it.
void ChoiceCommands::ShowParked(const std::string& mode) {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  editor->clear();
  editor->hide();
  ResetEditorView();
  // Any mode other than kEtalonMode shows the work copy in EditorD.
  const bool etalon = mode == kEtalonMode;
  CopyEditorContent(etalon ? form_.EditorE() : form_.EditorD(), editor);
  // The etalon is shown with its lines as the analysis counted them.
  if (etalon && state.etalon) ApplyTypingWidth(editor, state.etalon->width);
  editor->moveCursor(QTextCursor::Start);
  editor->show();
  form_.documents().ShowDocumentTitle(etalon ? state.last_etalon_path
                                             : state.last_work_path);
  // EtlMegnezClick reads this panel back to tell which view is on screen.
  form_.SetPanelText(2, mode);
  form_.ClearPanel3();
  editor->setReadOnly(true);
  // KeepOrClearTypedText tests this flag, so a parked view is never offered to be kept as typed
  // text.
  state.read_only_view = true;
  // The copy counts as unchanged, so leaving the view does not ask to save it.
  editor->document()->setModified(false);
  form_.documents().ShowModified(false);
  editor->setFocus();
}

std::optional<std::string> ChoiceCommands::AskChoicePath(
    const char* title, const std::string& last_path,
    const std::string& folder) {
  OpenDialogRequest request;
  request.title = title;
  // With no earlier choice, last_path is empty and the dialog opens in `folder`; otherwise it
  // opens in the folder of the previous file.
  request.folder = last_path.empty() ? folder : FolderOf(last_path);
  request.filter = kChoiceDialogFilter;
  const std::optional<OpenDialogChoice> choice =
      form_.documents().dialogs().ChooseFileToOpen(request);
  // On cancel, last_chosen_file is left as it was.
  if (!choice) return std::nullopt;
  form_.documents().environment().last_chosen_file = choice->path;
  return choice->path;
}

bool ChoiceCommands::Reachable(const std::string& path) {
  const auto ask_retry = [this](const std::string& question) {
    // A Yes answer means try again; No gives up the choice.
    return form_.prompter().Ask(MessageKind::kInformation,
                                MessageButtons::kYesNo,
                                question) == Answer::kYes;
  };
  return CheckDocumentReachable(path, ask_retry, hooks_.pause);
}

void ChoiceCommands::Beep() {
  // An empty hook makes this a no-op.
  if (hooks_.beep) hooks_.beep();
}

void ChoiceCommands::Pause(int ms) {
  if (hooks_.pause) hooks_.pause(ms);
}

}  // namespace billora
