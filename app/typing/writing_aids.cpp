#include "app/typing/writing_aids.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "app/shell/document_commands.h"
#include "app/shell/editor_text.h"
#include "app/shell/window_context.h"
#include "app/typing/clock_window.h"
#include "app/typing/etalon_window_control.h"
#include "app/typing/sound_player.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/typing_controller.h"
#include "engine/typing/rhythm.h"

namespace billora {
namespace {

constexpr int kIdleEndMs = 30000;
// The clock window sits on the menu bar's line, right of the menus.
constexpr int kClockWindowTop = 3;
constexpr int kClockWindowShift = 350;
constexpr int kClockMenuGap = 12;

}  // namespace

WritingAids::WritingAids(WindowContext& form, TypingController& typing)
    : form_(form), typing_(typing) {
  timer1_ = new QTimer(&form.widget());
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(kDefaultRhythmIntervalMs);
  timer2_ = new QTimer(&form.widget());
  timer2_->setObjectName(QStringLiteral("Timer2"));
  timer2_->setInterval(kIdleEndMs);
  sounds_ = std::make_unique<SoundPlayer>(form, *timer1_);
  etalon_window_ = std::make_unique<EtalonWindowControl>(form, typing.text());
  stopwatch_ = std::make_unique<StopwatchController>(
      form, typing.text(), *etalon_window_, *sounds_, clock_, *timer2_);
  connect(timer1_, &QTimer::timeout, this, &WritingAids::Timer1Timer);
  timer1_->start();
  form.widget().installEventFilter(this);
}

WritingAids::~WritingAids() { form_.widget().removeEventFilter(this); }

void WritingAids::SetClock(TypingClock clock) {
  typing_.SetClock(clock);
  clock_ = std::move(clock);
}

void WritingAids::StopTimers() {
  timer1_->stop();
  timer2_->stop();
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
QPoint ClockWindowPlace(const QMainWindow& form, const TVidd& clock) {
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
  if (watched == &form_.widget() && event->type() == QEvent::Show &&
      !clock_window_placed_) {
    clock_window_placed_ = true;
    TVidd& clock = stopwatch_->clock_window();
    clock.adjustSize();
    clock.move(ClockWindowPlace(form_.widget(), clock));
    clock.show();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace billora
