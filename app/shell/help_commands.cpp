/*
 * Runs the settings and help menus' dialogs through the exec hooks, which fall back to
 * QDialog::exec, and loads the description document into the main editor. The constructor connects
 * four actions found by object name and skips any that is missing. The margin dialog's accepted
 * result goes into the program state, and ApplyMargins then rewraps the editor. ApplyMargins keeps
 * an unmodified document marked unmodified, so changing the margins alone does not make the
 * document ask to be saved.
 */
#include "app/shell/help_commands.h"

#include <QAction>
#include <QDateTime>
#include <QLocale>
#include <QMainWindow>
#include <QTextDocument>
#include <QTextEdit>

#include "app/shell/about_box.h"
#include "app/shell/document_commands.h"
#include "app/shell/editor_edits.h"
#include "app/shell/margo_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/startup_platform.h"
#include "app/shell/typing_layout.h"
#include "app/shell/web_form.h"
#include "app/shell/window_context.h"
#include "engine/records/typing_width.h"
#include "engine/shell/document_title.h"
#include "engine/shell/storage_layout.h"
#include "engine/shell/storage_paths.h"

namespace billora {

// The data folder's copy is tried first, then the installed copy; when neither exists, the data
// folder's path comes back even though it is missing.
std::string DescriptionFilePath(const StorageLayout& layout) {
  const std::string own = layout.data_root + kDescriptionFileName;
  if (IsExistingFile(own)) return own;
  const std::string installed = InstalledDataFolder(layout.program_folder);
  // An empty installed folder means there is none, and it is not tested then.
  if (!installed.empty() && IsExistingFile(installed + kDescriptionFileName))
    return installed + kDescriptionFileName;
  return own;
}

HelpCommands::HelpCommands(WindowContext& form)
    : date_time_text(&SystemDateTimeText), form_(form) {
  setObjectName(QStringLiteral("HelpCommands"));
  const struct {
    const char* name;
    void (HelpCommands::*handler)();
  } items[] = {
      {"MargoItem", &HelpCommands::MargoItemClick},
      {"TestTartItem", &HelpCommands::TestTartItemClick},
      {"Ismertet", &HelpCommands::IsmertetClick},
      {"About", &HelpCommands::AboutClick},
  };
  for (const auto& item : items) {
    if (QAction* action = form.ActionNamed(QString::fromLatin1(item.name))) {
      connect(action, &QAction::triggered, this, item.handler);
    }
  }
}

void HelpCommands::MargoItemClick() {
  TMargoForm dialog(form_.state().page_margins, &form_.widget());
  // Any result other than Accepted leaves the margins and the editor untouched.
  const int result = exec_margo ? exec_margo(dialog) : dialog.exec();
  if (result != QDialog::Accepted) return;
  form_.state().page_margins = dialog.Margins();
  ApplyMargins();
}

void HelpCommands::ApplyMargins() {
  QTextEdit* editor = form_.Editor();
  QTextDocument* document = editor->document();
  // The flag is taken before the rewrap and the caret move, so that the document's state as the
  // user left it decides whether it is marked unmodified again.
  const bool keep_unmodified = document->isEmpty() || !document->isModified();
  // A view whose rows must stay whole (the evaluation) keeps its layout; the
  // new width comes with the next document.
  if (editor->lineWrapMode() != QTextEdit::NoWrap) {
    ApplyTypingWidth(editor, TypingWidthFor(form_.state().page_margins));
  }
  CaretToEnd(editor);
  if (keep_unmodified) {
    document->setModified(false);
    form_.documents().ShowModified(false);
  }
}

void HelpCommands::TestTartItemClick() {
  // The posture window is sized from the central widget's area, or from the whole window when it
  // has no central widget.
  const QSize client = form_.widget().centralWidget() != nullptr
                           ? form_.widget().centralWidget()->size()
                           : form_.widget().size();
  TWebForm window(client, form_.state().startup.screen_dpi, &form_.widget());
  if (exec_web) {
    exec_web(window);
  } else {
    window.exec();
  }
}

void HelpCommands::IsmertetClick() {
  // A false answer from AskSaveChanges leaves the open document in place.
  if (!form_.documents().AskSaveChanges()) return;
  ProgramState& state = form_.state();
  const std::string path = DescriptionFilePath(state.startup.layout);
  QTextEdit* editor = form_.Editor();
  if (IsExistingFile(path)) {
    // The editor is cleared before LoadFile, and the caret is then put at the start of the loaded
    // text.
    editor->clear();
    form_.documents().LoadFile(path);
    editor->moveCursor(QTextCursor::Start);
    // Not a file of the user's: a save asks for a name instead of writing
    // over the document that was open before.
    state.document_path = kUnnamedDocument;
  } else {
    form_.prompter().Warn(kMissingFileWarning + path);
  }
  // Both branches then show the description's title and mark the document unmodified.
  form_.widget().setWindowTitle(ToQString(kDescriptionTitle));
  editor->document()->setModified(false);
  form_.documents().ShowModified(false);
}

void HelpCommands::AboutClick() {
  TAboutBox box(form_.state(), form_.prompter(), date_time_text,
                &form_.widget());
  if (exec_about) {
    exec_about(box);
  } else {
    box.exec();
  }
}

}  // namespace billora
