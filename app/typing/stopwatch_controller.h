#pragma once
// The stopwatch of the main window: the duration menu PopupMenu2 under
// ToolButton3, arming with a kept text, switching off, the looks of the
// button and Label1, the clock window's ticks with the minute records, the
// time-up with its notice and the evaluation, and the idle end of a
// competition work (Timer2).

#include <QDateTime>
#include <QObject>
#include <functional>
#include <memory>

#include "app/typing/typing_hooks.h"
#include "engine/typing/stopwatch.h"

class QAction;
class QLabel;
class QMenu;
class QTextEdit;
class QTimer;

namespace billora {

class EditorText;
class EtalonWindowControl;
class SoundPlayer;
class WindowContext;
class TTForm;
class TVidd;

// What the stopwatch asks of other features; the window fills them in.
struct StopwatchHooks {
  // JavitasClick: the evaluation at time-up and at a competition work's
  // idle end.
  std::function<void()> start_evaluation;
  // True while a download or an upload runs: the idle end waits for it.
  std::function<bool()> transfer_running;

  // Every hook by name, for the check that the window fills them all.
  template <typename Visit>
  void ForEachHook(Visit&& visit) {
    visit("start_evaluation", start_evaluation);
    visit("transfer_running", transfer_running);
  }
};

class StopwatchController : public QObject {
  Q_OBJECT

 public:
  static constexpr int kIdleImage = 23;
  static constexpr int kRunningImage = 24;

  StopwatchController(WindowContext& form, EditorText& editor_text,
                      EtalonWindowControl& etalon, SoundPlayer& sounds,
                      const TypingClock& clock, QTimer& timer2);
  ~StopwatchController() override;

  StopwatchState& state() { return stopwatch_; }
  QMenu* PopupMenu2() const { return popup_menu2_; }
  TVidd& clock_window() { return *clock_window_; }
  // The duration items 0..9 of PopupMenu2 (index 1 is the separator).
  QAction* Item(int index) const;
  int image() const { return image_; }

  // The time-up notice is shown through this (modally by default); tests
  // look at it here.
  std::function<void(TTForm&)> show_notice;
  StopwatchHooks& hooks() { return hooks_; }

  void PercClick(int minutes);
  void StopperKI();
  void StopperAlap();
  void StopperAlapKep();
  void StopperMerKep();
  void StopperChangeDisable();
  void StopperMenuItemClick();
  void OnTimerLabel();
  void Timer2Timer();

  // DurationStart (Parts of the etalon choice and the download set it).
  void SetDurationStart(const QDateTime& start);
  void ClearDurationStart() { stopwatch_.duration_start_ms.reset(); }

 private:
  void BuildPopupMenu();
  void SetImage(int image);
  void SetLabel(const std::string& text);
  void KeepTypedText();
  int TextLength();
  void TimeUp(const StopwatchTickResult& tick);

  WindowContext& form_;
  EditorText& editor_text_;
  // EditorD's text, converted again only when the kept text changes.
  std::unique_ptr<EditorText> kept_text_;
  EtalonWindowControl& etalon_;
  SoundPlayer& sounds_;
  const TypingClock& clock_;
  QTimer& timer2_;
  StopwatchHooks hooks_;
  StopwatchState stopwatch_;
  QMenu* popup_menu2_ = nullptr;
  QAction* tool_button3_ = nullptr;
  QLabel* label1_ = nullptr;
  TVidd* clock_window_ = nullptr;
  int image_ = kIdleImage;
};

// A wall-clock time as the engine's stopwatch counts it.
std::int64_t LocalMs(const QDateTime& time);

}  // namespace billora
