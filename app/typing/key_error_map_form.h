#pragma once
// "Hibatérkép": the keyboard picture of the practice window with every key
// coloured by its errors per thousand presses, the ten weakest keys and the
// fingers listed beside it, and the left-out and extra lines below.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

#include "engine/typing/key_error_map.h"
#include "engine/typing/keyboard_map.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace billora {

// Keys listed as the weakest.
inline constexpr int kWeakestKeysShown = 10;
// The rate at which a key is fully red: one fault in ten presses.
inline constexpr double kFullHeatPerMille = 100.0;

class KeyErrorMapForm : public QDialog {
  Q_OBJECT

 public:
  // `subject` (UTF-8) names what the map is of, as the title shows it.
  KeyErrorMapForm(const KeyErrorMap& map, const QString& subject,
                  QWidget* parent = nullptr);

  QLabel* Key(int index) const { return keys_.at(index); }
  QListWidget* WeakestKeys() const { return weakest_; }
  QListWidget* Fingers() const { return fingers_; }
  QLabel* LineFaults() const { return line_faults_; }
  // "Gyakorló szöveg…": a drill of the weak keys of the map shown here.
  QPushButton* DrillButton() const { return drill_; }
  const KeyErrorMap& map() const { return map_; }

  // What the drill button does with the map shown (and this window as the
  // parent of what it opens). Without an action the button stays hidden.
  void SetDrillAction(std::function<void(const KeyErrorMap&, QWidget*)> action);

 private:
  KeyErrorMap map_;
  std::function<void(const KeyErrorMap&, QWidget*)> drill_action_;
  QPushButton* drill_ = nullptr;
  std::array<QLabel*, kKeyboardButtonCount> keys_{};
  QListWidget* weakest_ = nullptr;
  QListWidget* fingers_ = nullptr;
  QLabel* line_faults_ = nullptr;
};

// The face of a key: white without errors, redder as its rate nears
// kFullHeatPerMille; grey for a key the text never asked for.
QColor HeatColour(const KeyTally& tally);

// "12,5 ‰", one decimal, a Hungarian decimal comma.
QString PerMilleText(double per_mille);

}  // namespace billora
