#pragma once
// TBtnForm "Ritmavo - Billentyűzet": the keyboard practice window. A picture
// of the Hungarian keyboard in which every key the student strikes lights up
// in the colour of the finger that strikes it; Shift, Alt, Control and AltGr
// light while held, and the digit row shows its Shift captions. It opens
// with a demonstration of the home row and closes with Esc.

#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>

#include "engine/typing/keyboard_highlights.h"
#include "engine/typing/keyboard_map.h"

namespace billora {

class KeyCap;
class Prompter;

class TBtnForm : public QDialog {
  Q_OBJECT

 public:
  // `play_key_sound` follows every struck key (PlayKeySound).
  TBtnForm(Prompter& prompter, std::function<void()> play_key_sound,
           QWidget* parent = nullptr);
  ~TBtnForm() override;

  // Button 0..59 in the keyboard's order (keyboard_map.h).
  KeyCap* Button(int index) const { return buttons_.at(index); }
  // The keys' panel, centred in the window.
  QWidget* Keyboard() const { return keyboard_; }
  const KeyboardHighlights& highlights() const { return highlights_; }

  // The demonstration's start after the window shows (once).
  QTimer& Timer1() { return timer1_; }
  // The pause after each key of the demonstration.
  QTimer& DemonstrationTimer() { return demonstration_timer_; }
  // How long a struck key stays lit.
  QTimer& HighlightTimer() { return highlight_timer_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // Tab is a key to practise, not a move of the focus.
  bool focusNextPrevChild(bool next) override;

 private:
  void BuildKeys();
  void Timer1Timer();
  void NextDemonstrationKey();
  void RemoveHighlight();
  void StrikeKey(const KeyPress& press);
  void ShowHighlights();

  Prompter& prompter_;
  std::function<void()> play_key_sound_;
  QWidget* keyboard_ = nullptr;
  std::array<KeyCap*, kKeyboardButtonCount> buttons_{};
  KeyboardHighlights highlights_;
  QTimer timer1_;
  QTimer demonstration_timer_;
  QTimer highlight_timer_;
  std::size_t demonstration_step_ = 0;
};

}  // namespace billora
