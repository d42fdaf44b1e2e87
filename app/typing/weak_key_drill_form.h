#pragma once
// "Gyakorló szöveg": the drill made of a student's weak keys, shown before
// it is saved as an etalon: the keys it trains and how much more often they
// come than in ordinary text, the keys no word could train, and the text.

#include <QDialog>

#include "engine/typing/weak_key_drill.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace billora {

class WeakKeyDrillForm : public QDialog {
  Q_OBJECT

 public:
  explicit WeakKeyDrillForm(const WeakKeyDrill& drill,
                            QWidget* parent = nullptr);

  QLabel* Keys() const { return keys_; }
  QLabel* NotCovered() const { return not_covered_; }
  QListWidget* Shares() const { return shares_; }
  QPlainTextEdit* Text() const { return text_; }
  // Ticked: the drill also becomes an exercise of a task series.
  QCheckBox* AsExercise() const { return as_exercise_; }
  QPushButton* SaveButton() const { return save_; }

 private:
  QLabel* keys_ = nullptr;
  QLabel* not_covered_ = nullptr;
  QListWidget* shares_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QCheckBox* as_exercise_ = nullptr;
  QPushButton* save_ = nullptr;
};

// "Ő  0,8 % → 9,1 %": a key's share of the pool's texts and of the drill.
QString DrillShareText(const DrillKeyShare& share);

}  // namespace billora
