#include "app/typing/typing_keys.h"

#include <QAction>
#include <QMainWindow>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/editor_edits.h"
#include "app/shell/editor_text.h"
#include "app/shell/prompter.h"
#include "app/shell/window_context.h"
#include "app/typing/spelling_view.h"
#include "engine/measures/keystrokes.h"
#include "engine/typing/integrity_check.h"
#include "engine/typing/typing_rules.h"

namespace billora {
namespace {

constexpr unsigned char kEsc = 27;
constexpr unsigned char kCr = '\r';
constexpr unsigned char kLf = '\n';
// Beyond this many keystrokes a work is long enough to be evaluated.
constexpr int kEvaluableKeystrokes = 30;
// The spelling-check command is worth offering from this many words on.
constexpr std::size_t kSpellingWords = 10;
constexpr char kHamis[] = "Hamis";

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Keys that would move the caret back into typed text or remove some of it.
bool IsLockedKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      return true;
    default:
      return false;
  }
}

}  // namespace

TypingKeys::TypingKeys(WindowContext& form, EditorText& text,
                       SpellingView& spelling, const TypingHooks& hooks,
                       const TypingClock& clock)
    : form_(form),
      text_(text),
      spelling_(spelling),
      hooks_(hooks),
      clock_(clock) {}

void TypingKeys::EnableEvaluation(bool enabled) {
  // ToolButton7 follows the menu item.
  if (QAction* item = form_.ActionNamed(QStringLiteral("JavtsMenuItem")))
    item->setEnabled(enabled);
}

bool TypingKeys::OnKeyDown1(int key) {
  ProgramState& state = form_.state();
  if (state.read_only_view) return false;
  if (IsEnter(key) && state.etalon_chosen) EnableEvaluation(true);
  if (state.current_keystrokes > kEvaluableKeystrokes && state.etalon_chosen) {
    EnableEvaluation(true);
  }
  if (state.correction_keys_on || state.teacher_mode) {
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
      ++state.correction_count;
    return false;
  }
  // Right, End, Page Up and Page Down pass: they find the caret at the end.
  CaretToEnd(form_.Editor());
  return IsLockedKey(key);
}

void TypingKeys::StopIdleTimer() {
  if (auto* timer = form_.widget().findChild<QTimer*>(
          QStringLiteral("Timer2"), Qt::FindDirectChildrenOnly)) {
    timer->stop();
  }
}

void TypingKeys::FirstKeystroke() {
  ProgramState& state = form_.state();
  spelling_.ReloadWords();
  if (state.etalon_words.size() > kSpellingWords) {
    if (QAction* item = form_.ActionNamed(QStringLiteral("SpellingItem")))
      item->setEnabled(true);
  }
  if (QAction* item = form_.ActionNamed(QStringLiteral("DMegnezItem")))
    item->setEnabled(false);
  EnableEvaluation(false);
  if (state.task_series_mode) {
    QTextCursor cursor = form_.Editor()->textCursor();
    QTextBlockFormat format;
    format.setRightMargin(0);
    cursor.mergeBlockFormat(format);
  }
}

// A key typed at an armed stopwatch before any etalon was chosen asks for
// the etalon: the work starts once there is one to copy, so that key is no
// character of it and does not start the clock.
bool TypingKeys::OpensEtalonChoice() {
  ProgramState& state = form_.state();
  if (!state.timed_armed || state.etalon_chosen || state.timing_running ||
      !hooks_.choose_etalon) {
    return false;
  }
  hooks_.choose_etalon();
  return true;
}

void TypingKeys::StartTiming() {
  ProgramState& state = form_.state();
  // The restart and its dialogs cost the writer of a recovered work nothing:
  // the clock goes on from the time already written at the next keystroke.
  if (state.clock_resumes) {
    state.clock_resumes = false;
    state.work_start_tick = clock_.tick_ms() - state.elapsed_ms;
    state.work_start_time = clock_.now().addMSecs(-state.elapsed_ms);
    if (state.timed_armed) {
      state.timing_running = true;
      RunHook(hooks_.show_stopwatch_running);
    }
    return;
  }
  if (state.timed_armed && !state.timing_running) {
    state.timing_running = true;
    state.work_start_time = clock_.now();
    state.work_start_tick = clock_.tick_ms();
    RunHook(hooks_.show_stopwatch_running);
  }
}

// A capital is only a help where the student is to type one: against a
// chosen etalon the letter follows the etalon's letter at that place.
unsigned char TypingKeys::CapitalisationAid(unsigned char c) {
  const ProgramState& state = form_.state();
  if (!state.etalon_chosen || !state.etalon) return Capitalise(c);
  const std::vector<std::string>& table = state.etalon->line_table;
  const std::size_t first = std::min<std::size_t>(
      std::max(state.etalon->text_start_line, 1) - 1, table.size());
  const std::vector<std::string> to_copy(table.begin() + first, table.end());
  return CapitaliseLikeEtalon(c, text_.Text(), to_copy);
}

std::optional<unsigned char> TypingKeys::OnKeyPress1(unsigned char c) {
  ProgramState& state = form_.state();
  if (c == kEsc && state.etalon_window_shown)
    RunHook(hooks_.hide_etalon_window);
  if (state.read_only_view) return c;
  const bool typed = IsTypedCharacter(c);
  if (typed && OpensEtalonChoice()) return std::nullopt;
  RunHook(hooks_.play_key_sound);
  if (typed) {
    state.current_keystrokes += 1;
    state.stored_work_loaded = false;
    StopIdleTimer();
    if (state.current_keystrokes < 2) {
      c = CapitalisationAid(c);
      FirstKeystroke();
    }
    // An exercise's last line ends without Enter, so a one-line exercise
    // would never reach the first Enter that makes a work evaluable.
    if (state.task_series_mode && state.etalon_chosen &&
        state.exercise.allowed_errors == 1) {
      EnableEvaluation(true);
    }
    const CaretPlace caret = text_.Caret();
    const int line_count = static_cast<int>(text_.Lines().size());
    const int after_caret =
        static_cast<int>(text_.Lines()[caret.line].length) - caret.column;
    if (InsertsIntoTypedText(caret.line, line_count, after_caret))
      ++state.correction_count;
    StartTiming();
    const qint64 tick = clock_.tick_ms();
    if (state.work_start_tick < 0) state.work_start_tick = tick;
    state.last_key_time = clock_.now();
    state.elapsed_ms = tick - state.work_start_tick;
    state.work_end_time = state.work_start_time.addMSecs(state.elapsed_ms);
    if (StartsSentence(state.recent_chars)) c = CapitalisationAid(c);
    PushRecentChar(state.recent_chars, c);
  }
  if (c == kCr) state.current_keystrokes += 1;
  if (c == kCr || typed) RunHook(hooks_.follow_etalon, c);
  if (IsTwoStroke(c)) state.current_keystrokes += 1;
  if (c == ' ' || c == kLf) spelling_.CheckFinishedWord();
  if (!state.correction_keys_on) CheckIntegrity();
  return c;
}

void TypingKeys::CheckIntegrity() {
  ProgramState& state = form_.state();
  switch (CheckTypedText(text_.Text(), state.text_snapshot,
                         state.snapshot_valid, state.teacher_mode)) {
    case IntegrityAction::kSkip:
      return;
    case IntegrityAction::kRestore:
      form_.prompter().Inform(kHamis);
      RefillEditor(form_.Editor(), RestoredText(state.text_snapshot));
      break;
    case IntegrityAction::kAccept:
      break;
  }
  TakeSnapshot();
}

void TypingKeys::TakeSnapshot() {
  ProgramState& state = form_.state();
  state.text_snapshot = text_.Text();
  state.snapshot_valid = true;
}

void TypingKeys::OnKayUp1(int key) {
  ProgramState& state = form_.state();
  if (state.read_only_view) return;
  if (spelling_.Active()) {
    const CaretPlace caret = text_.Caret();
    const bool inside_line =
        caret.column < static_cast<int>(text_.Lines()[caret.line].length);
    if (key == Qt::Key_End || inside_line)
      spelling_.RecheckLineSpelling(caret.line, caret.column);
  }
  if (state.correction_keys_on) return;
  if (!state.teacher_mode && text_.Text().size() + 1 > kCheckedTextLimit)
    return;
  TakeSnapshot();
}

}  // namespace billora
