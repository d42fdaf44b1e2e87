#include "app/typing/writing_aids.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "app/shell/document_commands.h"
#include "app/shell/main_form.h"
#include "app/typing/clock_window.h"
#include "app/shell/editor_text.h"
#include "app/typing/etalon_window_control.h"
#include "engine/typing/rhythm.h"
#include "app/typing/sound_player.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/typing_controller.h"

namespace billora {
namespace {

constexpr int kIdleEndMs = 30000;
// The clock window sits on the menu bar's line, right of the menus.
constexpr int kClockWindowTop = 3;
constexpr int kClockWindowShift = 350;
constexpr int kClockMenuGap = 12;

// A hook someone else may have filled keeps running before ours.
void Chain(std::function<void()>& hook, std::function<void()> added) {
  if (!hook) {
    hook = std::move(added);
    return;
  }
  hook = [first = std::move(hook), added = std::move(added)] {
    first();
    added();
  };
}

}  // namespace

WritingAids::WritingAids(TMainForm& form) : form_(form) {
  timer1_ = new QTimer(&form);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(kDefaultRhythmIntervalMs);
  timer2_ = new QTimer(&form);
  timer2_->setObjectName(QStringLiteral("Timer2"));
  timer2_->setInterval(kIdleEndMs);
  sounds_ = std::make_unique<SoundPlayer>(form, *timer1_);
  etalon_window_ =
      std::make_unique<EtalonWindowControl>(form, form.typing().text());
  stopwatch_ = std::make_unique<StopwatchController>(
      form, form.typing().text(), *etalon_window_, *sounds_, clock_, *timer2_);
  PlugIntoTyping();
  PlugIntoDocuments();
  connect(timer1_, &QTimer::timeout, this, &WritingAids::Timer1Timer);
  timer1_->start();
  form.installEventFilter(this);
}

WritingAids::~WritingAids() {
  form_.removeEventFilter(this);
  TypingHooks& hooks = form_.typing().hooks();
  hooks.play_key_sound = nullptr;
  hooks.hide_etalon_window = nullptr;
  hooks.follow_etalon = nullptr;
  hooks.flash_etalon_window = nullptr;
  hooks.show_stopwatch_running = nullptr;
  // The document commands outlive the aids.
  DocumentHooks& documents = form_.documents().hooks();
  for (auto* hook :
       {&documents.play_key_sound, &documents.reset_typing,
        &documents.reset_stopwatch, &documents.stop_timers}) {
    *hook = nullptr;
  }
}

void WritingAids::SetClock(TypingClock clock) {
  form_.typing().SetClock(clock);
  clock_ = std::move(clock);
}

void WritingAids::PlugIntoTyping() {
  TypingHooks& hooks = form_.typing().hooks();
  hooks.play_key_sound = [this] {
    if (sounds_->sound_mode() == kSoundOnKeys) sounds_->PlayKeySound();
  };
  hooks.hide_etalon_window = [this] { etalon_window_->Hide(); };
  hooks.follow_etalon = [this](unsigned char c) { etalon_window_->Follow(c); };
  hooks.flash_etalon_window = [this] { etalon_window_->Flash(); };
  hooks.show_stopwatch_running = [this] {
    stopwatch_->StopperMerKep();
    stopwatch_->StopperChangeDisable();
  };
}

void WritingAids::PlugIntoDocuments() {
  DocumentHooks& hooks = form_.documents().hooks();
  hooks.play_key_sound = [this] { sounds_->PlayKeySound(); };
  Chain(hooks.reset_typing, [this] { etalon_window_->Reset(); });
  hooks.reset_stopwatch = [this] {
    stopwatch_->ClearDurationStart();
    stopwatch_->StopperAlapKep();
  };
  Chain(hooks.stop_timers, [this] {
    timer1_->stop();
    timer2_->stop();
  });
}

void WritingAids::Timer1Timer() {
  if (form_.documents().environment().idle_end_mode && !timer2_->isActive())
    timer2_->start();
  etalon_window_->Tick();
  sounds_->RhythmTick();
}

namespace {

// The clock's usual place was chosen for shorter menu captions than these
// fonts draw: where it would hide a menu it moves to the right of the last.
QPoint ClockWindowPlace(const TMainForm& form, const TVidd& clock) {
  QPoint place =
      form.geometry().topLeft() +
      QPoint(clock.ClockLabel()->width() + kClockWindowShift, kClockWindowTop);
  const QMenuBar* bar = form.menuBar();
  int menus_end = -1;
  for (QAction* action : bar->actions()) {
    if (!action->isVisible()) continue;
    menus_end = std::max(menus_end, bar->actionGeometry(action).right());
  }
  if (menus_end < 0) return place;
  const int clear_of_menus =
      bar->mapToGlobal(QPoint(menus_end, 0)).x() + kClockMenuGap;
  place.setX(std::max(place.x(), clear_of_menus));
  return place;
}

}  // namespace

// The clock window comes up with the main window and stays for the run.
bool WritingAids::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &form_ && event->type() == QEvent::Show &&
      !clock_window_placed_) {
    clock_window_placed_ = true;
    TVidd& clock = stopwatch_->clock_window();
    clock.adjustSize();
    clock.move(ClockWindowPlace(form_, clock));
    clock.show();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace billora
