/*
 * Filters the main window's Close event: FormCloseQuery decides, a refused close ignores the event
 * so the window stays open, and otherwise FormClose releases the lists. The query first marks a
 * close during writing, then either asks the save question for an ordinary document or deletes an
 * online text's temporary files, and only then sets state.closing and stops the timers, the clock
 * watch, the clipboard and the application. Each shutdown step goes through a DocumentHooks entry
 * that is skipped when empty.
 */
#include "app/shell/closing.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QTextDocument>
#include <QTextEdit>
#include <filesystem>
#include <system_error>

#include "app/shell/clock_watch.h"
#include "app/shell/document_commands.h"
#include "app/shell/window_context.h"
#include "engine/shell/closing_rules.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

constexpr int kClosingPauseMs = 200;

}  // namespace

Closing::Closing(WindowContext& form, DocumentCommands& commands,
                 QObject* parent)
    : QObject(parent), form_(form), commands_(commands) {
  form.widget().installEventFilter(this);
}

void Closing::DeleteOnlineTemporaries() {
  const DocumentEnvironment& environment = commands_.environment();
  OnlineTemporaries files;
  files.user_work_folder = environment.user_work_folder;
  files.monogram = environment.monogram;
  files.evaluation_copy_count = form_.state().evaluation_copy_count;
  files.daily_file = environment.daily_file;
  files.shared_daily_file = environment.shared_daily_file;
  files.work_file = environment.work_file;
  files.temp_folder = environment.temp_folder;
  files.work_text_file = environment.work_text_file;
  for (const std::string& path : OnlineTemporaryFiles(files)) {
    // Errors, a missing file included, are swallowed, so every listed file is tried and nothing
    // throws.
    std::error_code ignored;
    std::filesystem::remove(NativePath(path), ignored);
  }
}

bool Closing::FormCloseQuery() {
  ProgramState& state = form_.state();
  // Once closing has begun, later Close events pass at once, without a second question or mark.
  if (state.closing) return true;
  const DocumentHooks& hooks = commands_.hooks();

  WritingState writing;
  writing.evaluation_view = form_.PanelText(2) == kEvaluationViewMode;
  writing.timing_running = state.timing_running;
  writing.etalon_chosen = state.etalon_chosen;
  writing.online_text = state.online_text;
  writing.editor_has_text = !form_.Editor()->document()->isEmpty();
  writing.idle_end_mode = commands_.environment().idle_end_mode;
  if (ClosesWhileWriting(writing)) {
    state.irregularity_marks += kClosedWhileWritingMark;
    if (state.competition_mode && hooks.start_evaluation) {
      hooks.start_evaluation();
    }
  }

  if (!state.online_text) {
    // Cleared first, so a cancel left over from an earlier save does not stop this close.
    state.save_cancelled = false;
    // A save begun from the question and then cancelled keeps the text,
    // and the program, as Cancel does.
    if (!commands_.AskSaveChanges() || state.save_cancelled) return false;
  } else {
    DeleteOnlineTemporaries();
  }

  // Set before the hooks run, so any close they cause returns at once through the check above.
  state.closing = true;
  if (hooks.stop_timers) hooks.stop_timers();
  commands_.clock_watch().Stop();
  if (hooks.release_clipboard) hooks.release_clipboard();
  if (hooks.quit_application) hooks.quit_application();
  if (hooks.pause) hooks.pause(kClosingPauseMs);
  return true;
}

void Closing::FormClose() {
  const DocumentHooks& hooks = commands_.hooks();
  if (hooks.release_lists) hooks.release_lists();
}

bool Closing::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &form_.widget() && event->type() == QEvent::Close) {
    if (!FormCloseQuery()) {
      event->ignore();
      // The ignored event is consumed, so the window stays open.
      return true;
    }
    FormClose();
  }
  // An accepted close still goes on to the base filter, which lets the window handle it.
  return QObject::eventFilter(watched, event);
}

}  // namespace billora
