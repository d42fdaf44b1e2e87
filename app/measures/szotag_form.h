#pragma once
// TSzotagForm ("Szótagszámolás beállítása"): the options of the syllable
// annotation – re-break the text or keep its lines, syllables per line, and
// whether each line shows the running total. The options it is given are
// shown when it opens; after OK options() holds the new ones.

#include <QDialog>

#include "engine/measures/syllables.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace billora {

class TSzotagForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSzotagForm(const SyllableOptions& options,
                       QWidget* parent = nullptr);

  const SyllableOptions& options() const { return options_; }

  // The OK button: stores the options and closes with OK, unless Edit1 does
  // not hold a whole number; then the focus goes back to it and the dialog
  // stays open.
  void ApplyClick();

 protected:
  void showEvent(QShowEvent* event) override;  // Onshow1

 private:
  // The stored options into the controls.
  void ShowOptions();
  // The syllables per line only matter while the text is re-broken.
  void YesRBtnClick();
  void NoRBtnClick();
  // UpDown1's arrows: one up or down within 5..30.
  void Step(int delta);

  SyllableOptions options_;
  QRadioButton* yes_r_btn_ = nullptr;
  QRadioButton* no_r_btn_ = nullptr;
  QLineEdit* edit1_ = nullptr;
  QWidget* up_down1_ = nullptr;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  QCheckBox* check_box1_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace billora
