#pragma once
// The main window's side of the etalon window: ShowTabla and the menu items
// and check box around it, the following of the typing, the yellow flash
// and hiding. The window is created at the first show and then kept.

#include <QObject>
#include <memory>
#include <string>

#include "engine/typing/etalon_display.h"

class QAction;
class QCheckBox;

namespace billora {

class EditorText;
class WindowContext;
class TTablaForm;

// Values the task series and the downloaded copy texts set for the window;
// until one of them runs, the defaults below hold (the etalon choice keeps
// them), so the branches for a window that does not follow are not reached
// yet.
struct EtalonWindowSettings {
  bool line_follow = true;     // EtalonLineFollow
  bool highlight_on = true;    // EtalonHighlightOn
  int text_offset = 0;         // EtalonTextOffset
  std::string exercise_label;  // ExerciseLabel (task series)
};

class EtalonWindowControl : public QObject {
  Q_OBJECT

 public:
  EtalonWindowControl(WindowContext& form, EditorText& editor_text);
  ~EtalonWindowControl() override;

  EtalonWindowSettings& settings() { return settings_; }
  // Nullptr before the first show.
  TTablaForm* window() const { return window_; }
  const EtalonDisplay& display() const { return display_; }
  EtalonFollower& follower() { return follower_; }
  // WindowHomeTop and the top the moving rule asks for, counted from the
  // top of the desktop's work area (which the maximised main window fills).
  int home_top() const { return home_top_; }
  int wanted_top() const { return wanted_top_; }
  // Puts the window at the wanted top unless that covers the menu bar, the
  // toolbar or the line being typed.
  void Place();

  // With `evaluation_view`, the etalon of the evaluation shown is enough:
  // the evaluation has already given up its choice.
  void ShowTabla(bool evaluation_view = false);
  // ShowTabla when "TablaAuto" is checked; true when it was.
  bool ShowTablaIfAuto();
  void TablaAutoClick(bool checked);
  void AutoMozgatClick();
  // The typing's hooks.
  void Follow(unsigned char c);
  void Flash();
  void Hide();
  // Timer1: back to aqua.
  void Tick();
  // The new-document command: back to the first line.
  void Reset();
  // The evaluation view: the etalon lines of a selected row made visible.
  void ShowAtEtalonLine(int line);

 private:
  void Create();
  void HighlightCurrent();
  void MoveTop(std::optional<int> top);
  FollowSettings Following() const;
  void ApplyStep(const FollowStep& step);
  void LineClicked(int line);

  WindowContext& form_;
  EditorText& editor_text_;
  EtalonWindowSettings settings_;
  TTablaForm* window_ = nullptr;  // a child of the main window
  EtalonDisplay display_;
  EtalonFollower follower_;
  int home_top_ = 0;
  int wanted_top_ = 0;
  QCheckBox* auto_mozgat_ = nullptr;
  QAction* mutat_item_ = nullptr;
};

}  // namespace billora
