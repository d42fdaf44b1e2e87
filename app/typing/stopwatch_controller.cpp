/*
 * Runs the typing stopwatch: the ToolButton3 toolbar action with its duration popup, the Label1
 * caption, and a clock window whose on_timer_label callback calls OnTimerLabel. PercClick arms a
 * timed work of the chosen minutes, and StopperKI with StopperAlap return to idle. OnTimerLabel
 * passes each tick to StopwatchTick and calls TimeUp once the result reports time up. Popup items
 * are addressed by position: off at 0, a separator at 1, then the eight durations. Timer2Timer
 * ends a competition session once no upload or modal dialog is running.
 */
#include "app/typing/stopwatch_controller.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/shell/action_hint.h"
#include "app/shell/document_commands.h"
#include "app/shell/editor_text.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/rich_text_edits.h"
#include "app/shell/toolbar_icons.h"
#include "app/shell/window_context.h"
#include "app/typing/clock_window.h"
#include "app/typing/etalon_window_control.h"
#include "app/typing/sound_player.h"
#include "app/typing/time_up_form.h"
#include "app/typing/typing_controller.h"

namespace billora {
namespace {

constexpr char kDiscardQuestion[] =
    "\r\nId\xF5m\xE9r\xE9s ind\xEDt\xE1sa a meg\xEDrtak eldob\xE1s\xE1val?\r\n";
constexpr char kStopQuestion[] =
    "\r\nId\xF5m\xE9r\xE9s le\xE1ll\xEDt\xE1sa, meg\xEDrtak eldob\xE1sa?\r\n";

// tag is the number of minutes; it is stored as the action's data and passed to PercClick.
struct DurationItem {
  const char* name;
  const char* caption;
  int tag;
};

constexpr DurationItem kDurationItems[] = {
    {"N1perc1", "&1 perc", 1},    {"N2perc1", "&2 perc", 2},
    {"N3perc1", "&3 perc", 3},    {"N4perc1", "&4 perc", 4},
    {"N5perc1", "&5 perc", 5},    {"Item10", "1&0 perc", 10},
    {"N15perc1", "15 &perc", 15}, {"N30perc1", "30 per&c", 30}};
// These are indexes into popup_menu2_->actions(): 0 is the off item, 1 the separator, and the
// durations run from 2 to kItemCount - 1 = 9, so the 10-minute item sits at index 7.
constexpr int kFirstDuration = 2;
constexpr int kItemCount = 10;
constexpr int kDefaultItem = 7;  // Item10

}  // namespace

// Gives milliseconds since the epoch shifted by the time's UTC offset, that is, local wall-clock
// milliseconds; an invalid time gives 0. Example: an offset of +3600 s adds 3 600 000.
std::int64_t LocalMs(const QDateTime& time) {
  if (!time.isValid()) return 0;
  return time.toMSecsSinceEpoch() +
         static_cast<std::int64_t>(time.offsetFromUtc()) * 1000;
}

StopwatchController::StopwatchController(
    WindowContext& form, EditorText& editor_text, EtalonWindowControl& etalon,
    SoundPlayer& sounds, const TypingClock& clock, QTimer& timer2)
    : form_(form),
      editor_text_(editor_text),
      kept_text_(std::make_unique<EditorText>(form.EditorD())),
      etalon_(etalon),
      sounds_(sounds),
      clock_(clock),
      timer2_(timer2) {
  label1_ = form.widget().findChild<QLabel*>(QStringLiteral("Label1"));
  if (auto* bar = form.widget().findChild<QToolBar*>(
          QStringLiteral("StandardToolBar"))) {
    tool_button3_ = bar->findChild<QAction*>(QStringLiteral("ToolButton3"));
  }
  BuildPopupMenu();
  if (tool_button3_ != nullptr)
    SetActionHint(tool_button3_,
                  QString::fromUtf8("Stopper| Időmérés indítása"));
  if (QAction* stopper = form.ActionNamed(QStringLiteral("StopperMenuItem"))) {
    stopper->setObjectName(QStringLiteral("StopperMenuItem"));
    connect(stopper, &QAction::triggered, this,
            &StopwatchController::StopperMenuItemClick);
  }
  connect(&timer2_, &QTimer::timeout, this, &StopwatchController::Timer2Timer);

  clock_window_ = new TVidd(&form.widget());
  clock_window_->on_timer_label = [this] { OnTimerLabel(); };
  clock_window_->LabelTimer().start();
  SetImage(kIdleImage);
  SetLabel(kIdleLabel);
}

// The clock window outlives nothing of ours.
StopwatchController::~StopwatchController() { delete clock_window_; }

void StopwatchController::BuildPopupMenu() {
  popup_menu2_ = new QMenu(&form_.widget());
  popup_menu2_->setObjectName(QStringLiteral("PopupMenu2"));
  QAction* off = popup_menu2_->addAction(QStringLiteral("&Kikapcsol"));
  off->setObjectName(QStringLiteral("Kikapcsol1"));
  connect(off, &QAction::triggered, this, &StopwatchController::StopperKI);
  popup_menu2_->addSeparator()->setObjectName(QStringLiteral("N1"));
  for (const DurationItem& item : kDurationItems) {
    QAction* action = popup_menu2_->addAction(QString::fromUtf8(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    action->setData(item.tag);  // the item's Tag
    action->setCheckable(true);
    const int minutes = item.tag;
    connect(action, &QAction::triggered, this,
            [this, minutes] { PercClick(minutes); });
  }
  Item(kDefaultItem)->setChecked(true);
  if (tool_button3_ != nullptr) {
    if (auto* bar = form_.widget().findChild<QToolBar*>(
            QStringLiteral("StandardToolBar"))) {
      // The popup opens from the arrow of the toolbar button. Without that button the popup can
      // still be opened through StopperMenuItemClick.
      if (auto* button =
              qobject_cast<QToolButton*>(bar->widgetForAction(tool_button3_))) {
        button->setMenu(popup_menu2_);
        button->setPopupMode(QToolButton::MenuButtonPopup);
      }
    }
  }
}

QAction* StopwatchController::Item(int index) const {
  const QList<QAction*> items = popup_menu2_->actions();
  // An index out of range gives nullptr.
  return index >= 0 && index < items.size() ? items[index] : nullptr;
}

void StopwatchController::SetImage(int image) {
  image_ = image;
  if (tool_button3_ == nullptr) return;
  // The image state is also stored on the action as the imageIndex property.
  tool_button3_->setProperty("imageIndex", image);
  tool_button3_->setIcon(
      image == kRunningImage
          ? ToolbarIcon("chronometer-start", "stopwatch-running.png")
          : ToolbarIcon("chronometer", "stopwatch.png"));
}

void StopwatchController::SetLabel(const std::string& text) {
  if (label1_ != nullptr) label1_->setText(ToQString(text));
}

// No to the question keeps what was written: it moves to EditorD and comes
// back at the top of the new work once the stopwatch is armed.
void StopwatchController::KeepTypedText() {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  editor->moveCursor(QTextCursor::End);
  // With the caret moved to the end, the caret line plus one is the number of typed lines. A
  // nonzero kept_lines stops PercClick from asking again and makes TextLength subtract the kept
  // text.
  state.kept_lines = editor_text_.Caret().line + 1;
  CopyEditorContent(editor, form_.EditorD());
  editor->clear();
}

void StopwatchController::PercClick(int minutes) {
  ProgramState& state = form_.state();
  if (state.timing_running) return;
  QTextEdit* editor = form_.Editor();
  QTextDocument* document = editor->document();
  auto start_afresh = [&] {
    document->setModified(false);
    form_.documents().ShowModified(false);
    form_.documents().FileNew();
  };
  // The question is asked only for a modified, non-empty, editable work that is not already kept.
  // Yes clears it; No moves it to EditorD.
  if (document->isModified() && !state.read_only_view && !document->isEmpty() &&
      state.kept_lines == 0) {
    if (form_.prompter().Confirm(kDiscardQuestion)) {
      editor->clear();
    } else {
      KeepTypedText();
    }
    start_afresh();
  }
  start_afresh();

  // Every duration is unchecked, and then the items whose tag equals minutes are checked. A
  // minutes value with no item leaves none checked.
  for (int i = kFirstDuration; i < kItemCount; ++i) Item(i)->setChecked(false);
  SetImage(kRunningImage);
  SetLabel(ArmedLabel(minutes));
  for (int i = kFirstDuration; i < kItemCount; ++i) {
    if (Item(i)->data().toInt() == minutes) Item(i)->setChecked(true);
  }
  stopwatch_.time_limit_days = LimitDays(minutes);
  state.timed_armed = true;
  etalon_.ShowTablaIfAuto();
  // The kept text is copied back so the new work continues after it.
  if (state.kept_lines > 0) {
    CopyEditorContent(form_.EditorD(), editor);
    editor->moveCursor(QTextCursor::End);
  }
}

void StopwatchController::StopperKI() {
  ProgramState& state = form_.state();
  // The question is asked only while timing runs, and declining leaves everything as it was.
  if (state.timing_running) {
    if (!form_.prompter().Confirm(kStopQuestion)) return;
    form_.Editor()->document()->setModified(false);
    form_.documents().ShowModified(false);
  }
  if (state.etalon_window_shown) etalon_.Hide();
  form_.documents().FileNew();
  StopperAlap();
  state.timed_armed = false;
  form_.Editor()->setFocus();
}

// A full reset: the default item and kDefaultTimeLimitMinutes come back and items from index 1 are
// enabled again. StopperAlapKep below keeps the chosen duration.
void StopwatchController::StopperAlap() {
  for (int i = kFirstDuration; i < kItemCount; ++i) Item(i)->setChecked(false);
  SetImage(kIdleImage);
  SetLabel(kIdleLabel);
  Item(kDefaultItem)->setChecked(true);
  stopwatch_.time_limit_days = LimitDays(kDefaultTimeLimitMinutes);
  form_.state().timing_running = false;
  for (int i = 1; i < kItemCount; ++i) Item(i)->setEnabled(true);
}

void StopwatchController::StopperAlapKep() {
  SetImage(kIdleImage);
  SetLabel(kIdleLabel);
  form_.state().timing_running = false;
  for (int i = 1; i < kItemCount; ++i) Item(i)->setEnabled(true);
}

void StopwatchController::StopperMerKep() {
  SetImage(kRunningImage);
  SetLabel(ArmedLabel(LimitMinutes(stopwatch_.time_limit_days)));
}

void StopwatchController::StopperChangeDisable() {
  SetImage(kRunningImage);
  // While timing runs every item is disabled, the off item included.
  for (int i = 0; i < kItemCount; ++i) Item(i)->setEnabled(false);
}

void StopwatchController::StopperMenuItemClick() {
  auto* bar =
      form_.widget().findChild<QToolBar*>(QStringLiteral("StandardToolBar"));
  QWidget* button =
      bar && tool_button3_ ? bar->widgetForAction(tool_button3_) : nullptr;
  if (bar == nullptr || button == nullptr) {
    popup_menu2_->popup(form_.widget().mapToGlobal(QPoint(0, 0)));
    return;
  }
  // Places the popup under the toolbar button using fixed pixel offsets from the button and
  // toolbar geometry.
  const QPoint place(button->x() + 5, bar->y() + 2 * bar->height() +
                                          button->y() + button->height() - 12);
  popup_menu2_->popup(form_.widget().mapToGlobal(place));
}

// Counts the characters typed in this work, leaving out the kept text. Example: 500 characters in
// the editor with 120 kept gives 380.
int StopwatchController::TextLength() {
  int length = static_cast<int>(editor_text_.Text().size());
  if (form_.state().kept_lines > 0) {
    length -= static_cast<int>(kept_text_->Text().size());
  }
  return length;
}

void StopwatchController::SetDurationStart(const QDateTime& start) {
  stopwatch_.duration_start_ms = LocalMs(start);
}

void StopwatchController::OnTimerLabel() {
  ProgramState& state = form_.state();
  StopwatchTickInput input;
  input.running = state.timing_running;
  input.now_ms = LocalMs(clock_.now());
  if (input.running) {
    input.tick_ms = clock_.tick_ms();
    input.start_tick_ms = state.work_start_tick;
    input.start_time_ms = LocalMs(state.work_start_time);
    input.time_limit_days = stopwatch_.time_limit_days;
    input.text_length = TextLength();
    input.corrections = state.correction_count;
    input.clock_changed = state.clock_changed;
  }
  const StopwatchTickResult tick =
      StopwatchTick(input, stopwatch_.minute_records);
  clock_window_->SetClockText(ToQString(tick.clock_label));
  // While idle, a tick only updates the clock text.
  if (!input.running) return;
  // The writing time runs to the last keystroke (the key handler keeps it);
  // the ticks only move the clock face until time is up.
  if (tick.clock_change_used) state.clock_changed = false;
  if (tick.time_up) TimeUp(tick);
}

void StopwatchController::TimeUp(const StopwatchTickResult& tick) {
  ProgramState& state = form_.state();
  state.last_key_time = clock_.now();
  // timing_running is cleared before anything else, so the next tick does not call TimeUp again.
  state.timing_running = false;
  state.elapsed_ms = tick.elapsed_ms;
  state.work_end_time = state.work_start_time.addMSecs(tick.elapsed_ms);
  sounds_.PlayBuiltIn();
  sounds_.Beep();
  sounds_.PlayBuiltIn();
  // The work duration is computed only when a duration start was set, and it is stored in days.
  if (stopwatch_.duration_start_ms) {
    stopwatch_.work_duration_days =
        (LocalMs(state.work_end_time) - *stopwatch_.duration_start_ms) /
        kStopwatchMsPerDay;
  }
  FillLastRecord(stopwatch_.minute_records, TextLength(),
                 state.correction_count);
  // The text is frozen before the notice is shown. show_notice, when set, replaces the modal exec.
  form_.Editor()->setReadOnly(true);
  TTForm notice(&form_.widget(), LimitMinutes(stopwatch_.time_limit_days));
  if (show_notice) {
    show_notice(notice);
  } else {
    notice.exec();
  }
  if (hooks_.start_evaluation) hooks_.start_evaluation();
}

void StopwatchController::Timer2Timer() {
  ProgramState& state = form_.state();
  if (!state.competition_mode) return;
  // An upload and the notice that tells how it went are seen to the end:
  // the window must not close under them.
  if ((hooks_.transfer_running && hooks_.transfer_running()) ||
      QApplication::activeModalWidget() != nullptr) {
    timer2_.start();
    return;
  }
  timer2_.stop();
  // The timer is stopped first, so each session end appends "L" once.
  state.irregularity_marks += "L";
  QAction* evaluation = form_.ActionNamed(QStringLiteral("JavtsMenuItem"));
  // If evaluation is available the evaluation starts; otherwise the main window closes.
  if (evaluation != nullptr && evaluation->isEnabled()) {
    if (hooks_.start_evaluation) hooks_.start_evaluation();
  } else {
    form_.widget().close();
  }
}

}  // namespace billora
