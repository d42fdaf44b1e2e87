/*
 * Builds the error map dialog from a KeyErrorMap copied into the form. A fixed-size picture of
 * labels placed by KeyboardKeyRect and filled with HeatColour sits beside lists of the weakest
 * keys and of the fingers, with the left-out and extra line counts below. The drill button stays
 * hidden until SetDrillAction gives it an action, and that action then receives the stored copy of
 * the map and this dialog.
 */
#include "app/typing/key_error_map_form.h"

#include <QColor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/shell/qt_text.h"
#include "app/typing/keyboard_picture.h"

namespace billora {
namespace {

QString TallyText(const KeyTally& tally) {
  // Errors, presses and the rate with a decimal comma, shared by the tooltips and both lists.
  return QString::fromUtf8("%1 hiba / %2 leütés, %3")
      .arg(tally.errors)
      .arg(tally.presses)
      .arg(PerMilleText(ErrorsPerMille(tally)));
}

QWidget* BuildPicture(const KeyErrorMap& map,
                      std::array<QLabel*, kKeyboardButtonCount>& keys,
                      QWidget* parent) {
  auto* picture = new QWidget(parent);
  picture->setObjectName(QStringLiteral("Keyboard"));
  picture->setFixedSize(kKeyboardPictureWidth, kKeyboardPictureHeight);
  // Every index up to kKeyboardButtonCount gets a label, the focus key included, so keys_ holds no
  // null entry after BuildPicture.
  for (int index = 0; index < kKeyboardButtonCount; ++index) {
    const KeyTally& tally = map.keys[index];
    auto* key = new QLabel(picture);
    key->setObjectName(QStringLiteral("HeatKey%1").arg(index));
    key->setGeometry(KeyboardKeyRect(index));
    key->setAlignment(Qt::AlignCenter);
    key->setFrameShape(QFrame::Box);
    // A caption wider than its key ("bal Shift") keeps its last word; the
    // list beside the picture and the tooltip give the whole name.
    QString caption = ToQString(KeyName(index));
    // Four pixels are left for the frame. section(' ', -1) keeps what follows the last space, so
    // "bal Shift" becomes "Shift"; a one-word name stays whole even when it is too wide.
    if (key->fontMetrics().horizontalAdvance(caption) >
        KeyboardKeyRect(index).width() - 4) {
      caption = caption.section(QLatin1Char(' '), -1);
    }
    key->setText(caption);
    // Without autoFillBackground a label does not paint its palette's Window colour, and the heat
    // colour would not show.
    key->setAutoFillBackground(true);
    QPalette palette = key->palette();
    palette.setColor(QPalette::Window, HeatColour(tally));
    palette.setColor(QPalette::WindowText, Qt::black);
    key->setPalette(palette);
    key->setToolTip(ToQString(KeyName(index)) + QStringLiteral(": ") +
                    TallyText(tally));
    // The focus key keeps its label in keys_ but is hidden; its rectangle is empty anyway.
    if (index == kFocusButton) key->hide();
    keys[index] = key;
  }
  return picture;
}

}  // namespace

KeyErrorMapForm::KeyErrorMapForm(const KeyErrorMap& map, const QString& subject,
                                 QWidget* parent)
    : QDialog(parent), map_(map) {
  setObjectName(QStringLiteral("KeyErrorMapForm"));
  setWindowTitle(QString::fromUtf8("Hibatérkép – ") + subject);

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  // BuildPicture fills keys_, which the Key accessor reads.
  left->addWidget(BuildPicture(map, keys_, this));
  line_faults_ = new QLabel(this);
  line_faults_->setObjectName(QStringLiteral("LineFaults"));
  line_faults_->setText(
      QString::fromUtf8("Kihagyott sorok: %1    Fölösleges sorok: %2")
          .arg(map.missing_lines)
          .arg(map.extra_lines));
  left->addWidget(line_faults_);
  left->addWidget(
      new QLabel(QString::fromUtf8("A billentyűk színe: hiba ezer leütésenként "
                                   "(fehér: hibátlan, piros: %1 vagy több).")
                     .arg(PerMilleText(kFullHeatPerMille)),
                 this));
  left->addStretch();
  layout->addLayout(left);

  auto* right = new QVBoxLayout;
  right->addWidget(
      new QLabel(QString::fromUtf8("Leggyengébb billentyűk:"), this));
  weakest_ = new QListWidget(this);
  weakest_->setObjectName(QStringLiteral("WeakestKeys"));
  // The namespace is spelled out because the member WeakestKeys() hides the free function inside
  // the class. At most kWeakestKeysShown keys are listed.
  for (const int key : billora::WeakestKeys(map, kWeakestKeysShown)) {
    weakest_->addItem(ToQString(KeyName(key)) + QStringLiteral("  ") +
                      TallyText(map.keys[key]));
  }
  // With no weak key, the list gets a single placeholder line instead of staying blank.
  if (weakest_->count() == 0) {
    weakest_->addItem(QString::fromUtf8("Nincs billentyűhiba."));
  }
  right->addWidget(weakest_);
  right->addWidget(new QLabel(QString::fromUtf8("Ujjak:"), this));
  fingers_ = new QListWidget(this);
  fingers_->setObjectName(QStringLiteral("Fingers"));
  // The loop starts at 1, so the finger numbered 0 is not listed.
  for (int f = 1; f < kFingerCount; ++f) {
    const Finger finger = static_cast<Finger>(f);
    fingers_->addItem(ToQString(FingerName(finger)) + QStringLiteral("  ") +
                      TallyText(map.fingers[f]));
  }
  right->addWidget(fingers_);
  // The lists are as wide as their longest line, so no figure is cut off.
  for (QListWidget* list : {weakest_, fingers_}) {
    // Each list's minimum width is its widest line plus both frame edges plus a scroll bar's
    // width, so a line is not cut off even when a scroll bar appears.
    list->setMinimumWidth(
        list->sizeHintForColumn(0) + 2 * list->frameWidth() +
        list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  }
  drill_ = new QPushButton(QString::fromUtf8("&Gyakorló szöveg…"), this);
  drill_->setObjectName(QStringLiteral("DrillButton"));
  drill_->setToolTip(QString::fromUtf8(
      "Etalon a leggyengébb billentyűk gyakorlására, az etalonok szavaiból"));
  // The button is enabled only when at least one weak key exists; it also stays hidden until an
  // action is set.
  drill_->setEnabled(!billora::WeakestKeys(map, 1).empty());
  drill_->hide();
  connect(drill_, &QPushButton::clicked, this, [this] {
    // The action is checked again on each click, because SetDrillAction may have cleared it.
    if (drill_action_) drill_action_(map_, this);
  });
  right->addWidget(drill_);
  layout->addLayout(right);
}

void KeyErrorMapForm::SetDrillAction(
    std::function<void(const KeyErrorMap&, QWidget*)> action) {
  drill_action_ = std::move(action);
  // An empty std::function hides the button again.
  drill_->setVisible(static_cast<bool>(drill_action_));
}

QColor HeatColour(const KeyTally& tally) {
  // Only a key with neither presses nor errors is grey; a key with errors but no presses still
  // goes through the rate.
  if (tally.presses == 0 && tally.errors == 0) return QColor(0xD0, 0xD0, 0xD0);
  const double heat =
      std::clamp(ErrorsPerMille(tally) / kFullHeatPerMille, 0.0, 1.0);
  // The green and blue channels fade together as the rate rises. For example, 50 per mille gives
  // heat 0.5 and fade 128, so the colour is (255,128,128); 0 gives white, and 100 or more gives
  // pure red.
  const int fade = static_cast<int>(255 * (1.0 - heat) + 0.5);
  return QColor(255, fade, fade);
}

QString PerMilleText(double per_mille) {
  // One decimal, with the point swapped for a comma, e.g. 12.5 becomes "12,5 ‰".
  return QString::number(per_mille, 'f', 1).replace('.', ',') +
         QString::fromUtf8(" ‰");
}

}  // namespace billora
