/*
 * Wires the main window's file commands: the constructor sets the default hooks and Qt file
 * dialogs, creates the formatting controls, size rules, clock watch and closing handler as
 * children of this object, connects the named menu actions and filters drag and drop on the window
 * and the editor's viewport. The commands share ProgramState through the window context and the
 * environment held here. AskSaveChanges is the gate that FileNew and Closing pass first; both also
 * treat a save_cancelled set by the save it starts as a cancel. FileExit only closes the window,
 * so exiting takes the same path through Closing as any other close.
 */
#include "app/shell/document_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

#include "app/shell/clock_watch.h"
#include "app/shell/closing.h"
#include "app/shell/editor_font.h"
#include "app/shell/editor_text.h"
#include "app/shell/formatting_controls.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/typing_layout.h"
#include "app/shell/window_context.h"
#include "app/shell/window_sizing.h"
#include "engine/measures/status_texts.h"
#include "engine/records/typing_width.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/document_title.h"
#include "engine/text/display_lines.h"

namespace billora {
namespace {

// The local files a drag carries, as path texts.
std::vector<std::string> DroppedFiles(const QMimeData* data) {
  std::vector<std::string> paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths.push_back(FromQString(url.toLocalFile()));
  }
  return paths;
}

}  // namespace

DocumentCommands::DocumentCommands(WindowContext& form) : form_(form) {
  // Only these two hooks get defaults; every other hook stays empty until set, and each use checks
  // it first.
  hooks_.pause = PauseWithEvents;
  hooks_.quit_application = [] { QCoreApplication::quit(); };
  own_dialogs_ = std::make_unique<FileDialogs>(&form.widget());
  dialogs_ = own_dialogs_.get();
  formatting_ = new FormattingControls(form, hooks_, this);
  sizing_ = new WindowSizing(form, environment_, this);
  clock_watch_ = new ClockWatch(form.state(), this);
  // Created after the clock watch, which its close query stops through clock_watch().
  closing_ = new Closing(form, *this, this);
  ConnectActions();
  // Files dropped anywhere on the window, the editor included.
  form.widget().setAcceptDrops(true);
  form.widget().installEventFilter(this);
  // The editor's drag events arrive at its viewport, so the filter is installed there as well as
  // on the window.
  form.Editor()->viewport()->installEventFilter(this);
  // The window starts with the anonymous document.
  ShowDocumentTitle(kUnnamedDocument);
}

DocumentCommands::~DocumentCommands() = default;

void DocumentCommands::ConnectActions() {
  // An action that is not found under its name is skipped without a connection.
  const std::pair<const char*, void (DocumentCommands::*)()> commands[] = {
      {"FileOpen", &DocumentCommands::FileOpen},
      {"FileSave", &DocumentCommands::FileSave},
      {"FileExit", &DocumentCommands::FileExit},
  };
  for (const auto& [name, command] : commands) {
    if (QAction* action = form_.ActionNamed(QString::fromLatin1(name))) {
      connect(action, &QAction::triggered, this, command);
    }
  }
  // FileNew returns bool and FileSaveAs takes a parameter, so neither fits the table's void()
  // member type; both are connected through lambdas.
  if (QAction* action = form_.ActionNamed(QStringLiteral("FileNew"))) {
    connect(action, &QAction::triggered, this, [this] { FileNew(); });
  }
  if (QAction* action = form_.ActionNamed(QStringLiteral("FileSaveAs"))) {
    connect(action, &QAction::triggered, this, [this] { FileSaveAs(); });
  }
}

void DocumentCommands::SetDialogs(DocumentDialogs* dialogs) {
  dialogs_ = dialogs != nullptr ? dialogs : own_dialogs_.get();
}

void DocumentCommands::ShowModified(bool modified) {
  if (hooks_.show_modified) hooks_.show_modified(modified);
}

void DocumentCommands::CloseDocument() {
  form_.Editor()->document()->setModified(false);
  ShowModified(false);
}

void DocumentCommands::Sound() {
  if (hooks_.play_key_sound) hooks_.play_key_sound();
}

// The path is stored even when DocumentTitle gives no title; the window title then stays as it
// was.
void DocumentCommands::ShowDocumentTitle(const std::string& path) {
  ProgramState& state = form_.state();
  state.document_path = path;
  TitleContext context;
  context.work_file = environment_.work_file;
  context.title_name = state.title_name;
  context.practice_text_title = environment_.practice_text_title;
  context.student_name = state.student_name;
  context.teacher_mode = state.teacher_mode;
  context.online_text = state.online_text;
  if (auto title = DocumentTitle(path, context)) {
    form_.widget().setWindowTitle(ToQString(*title));
  }
}

void DocumentCommands::ResetTitle() {
  const ProgramState& state = form_.state();
  ShowDocumentTitle(state.etalon_chosen ? state.last_etalon_path
                                        : std::string(kUnnamedDocument));
}

bool DocumentCommands::AskSaveChanges() {
  ProgramState& state = form_.state();
  QTextDocument* document = form_.Editor()->document();
  SaveQuestionContext context;
  context.document_path = state.document_path;
  context.work_file = environment_.work_file;
  context.title_name = state.title_name;
  context.last_etalon_path = state.last_etalon_path;
  context.read_only_view = state.read_only_view;
  context.editor_read_only = form_.Editor()->isReadOnly();
  context.teacher_mode = state.teacher_mode;
  // Such a document is marked unmodified, so the check below returns true without asking.
  if (NeverAsksToSave(context)) document->setModified(false);

  if (!document->isModified()) {
    ResetTitle();
    return true;
  }
  switch (form_.prompter().Ask(MessageKind::kConfirmation,
                               MessageButtons::kYesNoCancel,
                               SaveChangesQuestion(context))) {
    case Answer::kYes:
      FileSave();
      // A save cancelled inside FileSave keeps the old title, yet true is returned; callers check
      // save_cancelled themselves.
      if (!state.save_cancelled) ResetTitle();
      return true;
    case Answer::kNo:
      document->setModified(false);
      ShowModified(false);
      ResetTitle();
      return true;
    // Cancel, or any other answer, stops the command that asked.
    default:
      return false;
  }
}

void DocumentCommands::ResetTypingState() {
  ProgramState& state = form_.state();
  state.recent_chars = {'+', '+', '+'};
  state.enter_count = 0;
  state.correction_count = 0;
  state.clock_resumes = false;
  if (hooks_.clear_spelling_marks) hooks_.clear_spelling_marks();
  if (hooks_.reset_typing) hooks_.reset_typing();
}

void DocumentCommands::SetTypingWrap() {
  ApplyTypingWidth(form_.Editor(), TypingWidthFor(form_.state().page_margins));
}

void DocumentCommands::ResetEditor() {
  QTextEdit* editor = form_.Editor();
  editor->clear();
  editor->document()->setDefaultFont(EditorFont(
      ToQString(environment_.editor_font_name), environment_.editor_font_size));

  QTextBlockFormat paragraph;
  paragraph.setTextIndent(0);
  // Points to the editor's pixels (96 per inch).
  paragraph.setRightMargin(environment_.right_indent_base * 96.0 / 72.0);
  paragraph.setAlignment(Qt::AlignLeft);
  QTextCharFormat typing;
  typing.setFontFamilies({ToQString(environment_.editor_font_name)});
  typing.setFontPointSize(environment_.editor_font_size);
  typing.setForeground(QColor(Qt::black));
  typing.setFontWeight(QFont::Normal);
  typing.setFontItalic(false);
  typing.setFontUnderline(false);
  QTextCursor cursor(editor->document());
  // The formats go on the empty document's first block and become the editor's current format, so
  // typing starts with them.
  cursor.setBlockFormat(paragraph);
  cursor.setBlockCharFormat(typing);
  editor->setTextCursor(cursor);
  editor->setCurrentCharFormat(typing);
  formatting_->ShowFontSize(environment_.editor_font_size);
}

bool DocumentCommands::FileNew() {
  ProgramState& state = form_.state();
  state.save_cancelled = false;
  if (!AskSaveChanges() || state.save_cancelled) return false;

  ResetTypingState();
  // With an etalon chosen, the title that AskSaveChanges set through ResetTitle, the etalon's
  // path, is kept.
  if (!state.etalon_chosen) ShowDocumentTitle(kUnnamedDocument);
  if (QAction* evaluation =
          form_.ActionNamed(QStringLiteral("JavtsMenuItem"))) {
    evaluation->setEnabled(false);
  }
  SetTypingWrap();

  QTextEdit* editor = form_.Editor();
  // Two passes, each leaving its own zeroed counters; the second stays.
  for (const std::string& counters :
       {ResetSyllablesStatus(), ResetCountersStatus()}) {
    // Both status texts are computed before the first pass; each pass resets the editor, the
    // read-only view, the modified mark, the stopwatch and the counters afresh.
    ResetEditor();
    state.read_only_view = false;
    editor->setReadOnly(false);
    editor->document()->setModified(false);
    ShowModified(false);
    if (hooks_.reset_stopwatch) hooks_.reset_stopwatch();
    state.current_keystrokes = 0;
    state.snapshot_valid = false;
    // Clearing panel 2 also leaves the evaluation view, which Closing reads from that panel.
    form_.SetPanelText(2, "");
    form_.SetPanelText(3, counters);
  }
  return true;
}

void DocumentCommands::TakeSnapshot() {
  ProgramState& state = form_.state();
  state.text_snapshot = EditorText(form_.Editor()).Text();
  state.snapshot_valid = true;
}

// Closing the window sends it through Closing's event filter, so the save question and shutdown
// run as for any other close.
void DocumentCommands::FileExit() { form_.widget().close(); }

bool DocumentCommands::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      // Only drags that carry at least one local file are accepted; any other drag is left to the
      // watched object.
      if (DroppedFiles(drag->mimeData()).empty()) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const std::vector<std::string> files = DroppedFiles(drop->mimeData());
      if (files.empty()) return false;
      drop->acceptProposedAction();
      // FilesDropped is given every local path the drop carries.
      FilesDropped(files);
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace billora
