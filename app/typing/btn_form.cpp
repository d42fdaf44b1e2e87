/*
 * Builds a maximised keyboard practice dialog: a fixed-size panel of KeyCap buttons placed and
 * coloured from the keyboard map, kept centred as the window resizes. Key presses and releases go
 * to a KeyboardHighlights object, and ShowHighlights then copies its caption and lit state onto
 * every button. Three single-shot timers drive the rest: Timer1 starts a demonstration after the
 * window shows, the demonstration timer steps through kDemonstrationSteps with each step's own
 * pause, and the highlight timer releases a struck key after kKeyHighlightMs.
 */
#include "app/typing/btn_form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/typing/key_cap.h"
#include "app/typing/keyboard_picture.h"

namespace billora {
namespace {

// Arial's cell heights 26 and 16 as pixel sizes of the letters.
constexpr int kCaptionPixels = 23;
constexpr int kSmallCaptionPixels = 14;

// Both hands share a colour per finger except the index fingers; thumb and no finger fall through
// to black.
QColor FingerColour(Finger finger) {
  switch (finger) {
    case Finger::kLeftLittle:
    case Finger::kRightLittle:
      return QColor(0x00, 0x80, 0x00);  // green
    case Finger::kLeftRing:
    case Finger::kRightRing:
      return QColor(0xFF, 0xFF, 0x00);  // yellow
    case Finger::kLeftMiddle:
    case Finger::kRightMiddle:
      return QColor(0x00, 0x00, 0xFF);  // blue
    case Finger::kLeftIndex:
      return QColor(0xFF, 0x00, 0x00);  // red
    case Finger::kRightIndex:
      return QColor(0xFF, 0x00, 0xFF);  // fuchsia
    case Finger::kNone:
    case Finger::kThumb:
      break;
  }
  return QColor(Qt::black);
}

// Space, Enter and both Shifts are maroon whatever finger the map gives them.
QColor CaptionColour(int index) {
  switch (index) {
    case kSpaceButton:
    case kEnterButton:
    case kLeftShiftButton:
    case kRightShiftButton:
      return QColor(0x80, 0x00, 0x00);  // maroon
    default:
      return FingerColour(KeyboardKeyAt(index).finger);
  }
}

}  // namespace

TBtnForm::TBtnForm(Prompter& prompter, std::function<void()> play_key_sound,
                   QWidget* parent)
    : QDialog(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      prompter_(prompter),
      play_key_sound_(std::move(play_key_sound)) {
  setObjectName(QStringLiteral("BtnForm"));
  setWindowTitle(QString::fromUtf8(
      "Ritmavo - Billentyűzet               ( K i l é p é s:  ESC )"));
  // The dialog itself takes the keys, not its buttons.
  setFocusPolicy(Qt::StrongFocus);
  BuildKeys();

  timer1_.setObjectName(QStringLiteral("Timer1"));
  timer1_.setSingleShot(true);
  timer1_.setInterval(kDemonstrationDelayMs);
  connect(&timer1_, &QTimer::timeout, this, &TBtnForm::Timer1Timer);
  demonstration_timer_.setSingleShot(true);
  connect(&demonstration_timer_, &QTimer::timeout, this,
          &TBtnForm::NextDemonstrationKey);
  highlight_timer_.setSingleShot(true);
  highlight_timer_.setInterval(kKeyHighlightMs);
  connect(&highlight_timer_, &QTimer::timeout, this,
          &TBtnForm::RemoveHighlight);

  // Maximised; the geometry too, for a desktop without a window manager.
  const QScreen* screen =
      parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  // Both the screen's available geometry and the maximised state are set.
  if (screen != nullptr) setGeometry(screen->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
}

TBtnForm::~TBtnForm() = default;

void TBtnForm::BuildKeys() {
  keyboard_ = new QWidget(this);
  keyboard_->setObjectName(QStringLiteral("Keyboard"));
  // KeyboardKeyRect positions are relative to this fixed-size panel.
  keyboard_->setFixedSize(kKeyboardPictureWidth, kKeyboardPictureHeight);
  for (int index = 0; index < kKeyboardButtonCount; ++index) {
    const KeyboardKey& key = KeyboardKeyAt(index);
    auto* button = new KeyCap(keyboard_);
    button->setObjectName(QStringLiteral("Button%1").arg(index));
    button->setText(ToQString(key.caption));
    button->setGeometry(KeyboardKeyRect(index));
    button->SetCaptionColour(CaptionColour(index));
    const bool small = index == kEnterButton || index == kBackSpaceButton;
    button->SetCaptionPixelSize(small ? kSmallCaptionPixels : kCaptionPixels,
                                index < 48);
    button->SetMarker(key.home_row);
    buttons_[index] = button;
  }
  // The É key gets its picture text and the focus button stays hidden.
  buttons_[kEacuteButton]->SetPictureText(QString::fromUtf8("É"));
  buttons_[kFocusButton]->hide();
}

void TBtnForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setFocus();
  // Restarted at every show; being single-shot, it fires once per show.
  timer1_.start();
}

void TBtnForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Centred, but qMax pins the panel to the top-left when the window is smaller: a window 800 wide
  // and a panel 1000 wide give -100, so 0.
  keyboard_->move(qMax(0, (width() - keyboard_->width()) / 2),
                  qMax(0, (height() - keyboard_->height()) / 2));
}

// Returning false lets Tab and Backtab reach keyPressEvent.
bool TBtnForm::focusNextPrevChild(bool) { return false; }

void TBtnForm::Timer1Timer() {
  demonstration_step_ = 0;
  // Step 0 lights at once, and its pause starts the chain of steps.
  highlights_.Press(kDemonstrationSteps[0].button);
  ShowHighlights();
  demonstration_timer_.start(kDemonstrationSteps[0].pause_ms);
}

void TBtnForm::NextDemonstrationKey() {
  ++demonstration_step_;
  // After the last step the highlight is removed and no timer is started, so the chain ends.
  if (demonstration_step_ >= kDemonstrationSteps.size()) {
    RemoveHighlight();
    return;
  }
  const DemonstrationStep& step = kDemonstrationSteps[demonstration_step_];
  highlights_.Press(step.button);
  ShowHighlights();
  demonstration_timer_.start(step.pause_ms);
}

void TBtnForm::RemoveHighlight() {
  highlights_.ReleasePressed();
  ShowHighlights();
}

void TBtnForm::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // The Control and Alt states held at this press are passed with each modifier key.
  const bool control = modifiers.testFlag(Qt::ControlModifier);
  const bool alt = modifiers.testFlag(Qt::AltModifier);
  std::optional<KeyPress> press;
  switch (event->key()) {
    case Qt::Key_Escape:
      // Esc closes the dialog before anything lights.
      reject();
      return;
    case Qt::Key_Shift:
      highlights_.ModifierDown(ModifierKey::kShift, control, alt);
      break;
    case Qt::Key_Control:
      highlights_.ModifierDown(ModifierKey::kControl, control, alt);
      break;
    case Qt::Key_Alt:
      highlights_.ModifierDown(ModifierKey::kAlt, control, alt);
      break;
    case Qt::Key_AltGr:
      highlights_.ModifierDown(ModifierKey::kAltGr, control, alt);
      break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Tab and Backtab both strike '\t'; Return and keypad Enter strike '\r', Backspace '\b'.
      press = highlights_.Strike('\t');
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      press = highlights_.Strike('\r');
      break;
    case Qt::Key_Backspace:
      press = highlights_.Strike('\b');
      break;
    default: {
      const QString text = event->text();
      // Empty text and control characters strike nothing; the buttons are only refreshed.
      if (text.isEmpty() || text.at(0) < QChar(' ')) break;
      const std::string character = FromQString(text.left(1));
      // Outside the code page the conversion gives "?".
      if (character == "?" && text.at(0) != QChar('?')) {
        press = highlights_.StrikeOther();
      } else {
        // The cast keeps bytes above 127 from turning negative.
        press = highlights_.Strike(static_cast<unsigned char>(character.at(0)));
      }
    }
  }
  // Modifier keys give no press and only repaint; struck keys also sound and start the highlight
  // timer.
  if (press) {
    StrikeKey(*press);
  } else {
    ShowHighlights();
  }
  event->accept();
}

void TBtnForm::StrikeKey(const KeyPress& press) {
  // The highlight timer restarts at every strike, so the latest key stays lit kKeyHighlightMs from
  // its own press.
  if (press.capitals_warning) prompter_.Warn(kCapitalsWarning);
  ShowHighlights();
  if (play_key_sound_) play_key_sound_();
  highlight_timer_.start();
}

void TBtnForm::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeat releases are skipped, so a held key stays lit.
  if (event->isAutoRepeat()) return;
  highlights_.KeyUp(event->key() == Qt::Key_Shift);
  ShowHighlights();
  event->accept();
}

// Every button gets its caption, such as the digit row's Shift captions, and its down state.
void TBtnForm::ShowHighlights() {
  for (int index = 0; index < kKeyboardButtonCount; ++index) {
    KeyCap* button = buttons_[index];
    button->setText(ToQString(highlights_.CaptionOf(index)));
    button->setDown(highlights_.IsLit(index));
  }
}

}  // namespace billora
