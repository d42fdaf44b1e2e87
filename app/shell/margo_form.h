#pragma once
// TMargoForm: the page-margin dialog ("Margóállítás"). Four boxes, top,
// left, right and bottom, each in centimetres with an up-down control that
// steps a counter in tenths; the restore button brings back the program's
// default margins and "&Alkalmaz" reads the boxes back. The dialog only
// edits a copy: the main window takes Margins() after it closed with OK.

#include <QDialog>
#include <array>

#include "engine/records/etalon_choice.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace billora {

class TMargoForm : public QDialog {
  Q_OBJECT

 public:
  enum Side { kTop = 0, kLeft, kRight, kBottom };

  explicit TMargoForm(const PageMargins& margins, QWidget* parent = nullptr);

  QLineEdit* Box(Side side) const { return boxes_[side].edit; }
  QToolButton* UpButton(Side side) const { return boxes_[side].up; }
  QToolButton* DownButton(Side side) const { return boxes_[side].down; }
  int Counter(Side side) const { return boxes_[side].counter; }
  QPushButton* RestoreButton() const { return restore_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* ApplyButton() const { return apply_; }

  // Moves a counter (clamped to its range) and rewrites its box, as the
  // up-down control does.
  void SetCounter(Side side, int counter);
  // "Alapértelmezés &helyreállítása".
  void RestoreDefaults();
  // "&Alkalmaz": the boxes that read as numbers become the margins; the
  // dialog closes with OK.
  void Apply();

  // The margins shown at the start, or those read back by Apply.
  const PageMargins& Margins() const { return margins_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct MarginBox {
    QLineEdit* edit = nullptr;
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    int counter = 0;
  };

  void ShowMargins(const PageMargins& margins);

  PageMargins margins_;
  std::array<MarginBox, 4> boxes_;
  QPushButton* restore_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* apply_ = nullptr;
};

}  // namespace billora
