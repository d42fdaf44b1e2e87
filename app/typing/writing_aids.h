#pragma once
// The aids around the typing: the stopwatch with its clock window and
// time-up notice, the etalon window, and the key sounds. Built once by the
// main window after its typing rules (the window joins it to them, to the
// document commands and to the evaluation), and owns the main window's
// Timer1 (one second: idle re-arm, etalon window colour, rhythm) and Timer2
// (the idle end of a competition work).

#include <QObject>
#include <memory>

#include "app/typing/typing_hooks.h"

class QTimer;

namespace billora {

class EtalonWindowControl;
class SoundPlayer;
class StopwatchController;
class TypingController;
class WindowContext;

class WritingAids : public QObject {
  Q_OBJECT

 public:
  WritingAids(WindowContext& form, TypingController& typing);
  ~WritingAids() override;

  StopwatchController& stopwatch() { return *stopwatch_; }
  EtalonWindowControl& etalon_window() { return *etalon_window_; }
  SoundPlayer& sounds() { return *sounds_; }
  QTimer& timer1() { return *timer1_; }
  QTimer& timer2() { return *timer2_; }

  // The clocks of the typing rules and of the stopwatch, together.
  void SetClock(TypingClock clock);
  const TypingClock& clock() const { return clock_; }

  // Timer1's tick.
  void Timer1Timer();
  // Timer1 and Timer2 off.
  void StopTimers();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  WindowContext& form_;
  TypingController& typing_;
  TypingClock clock_;
  QTimer* timer1_ = nullptr;  // children of the main window
  QTimer* timer2_ = nullptr;
  std::unique_ptr<SoundPlayer> sounds_;
  std::unique_ptr<EtalonWindowControl> etalon_window_;
  std::unique_ptr<StopwatchController> stopwatch_;
  bool clock_window_placed_ = false;
};

}  // namespace billora
