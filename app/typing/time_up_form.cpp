/*
 * Shows the notice that a timed writing's minutes are up, centred on the main window. After it
 * shows, a wait of pause_ms starts Timer1, whose first timeout stops it and accepts, so it closes
 * itself unless OK comes first.
 */
#include "app/typing/time_up_form.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/qt_text.h"
#include "engine/typing/stopwatch.h"

namespace billora {

TTForm::TTForm(QWidget* main_window, int minutes, int pause_ms, int close_ms)
    : QDialog(main_window), main_window_(main_window), pause_ms_(pause_ms) {
  setObjectName(QStringLiteral("TTForm"));
  setWindowTitle(QStringLiteral(" Billora_Doda"));
  label1_ = new QLabel(ToQString(TimeUpNotice(minutes)), this);
  label1_->setObjectName(QStringLiteral("Label1"));
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(16);
  font.setBold(true);
  label1_->setFont(font);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label1_);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  timer1_.setObjectName(QStringLiteral("Timer1"));
  timer1_.setInterval(close_ms);
  connect(&timer1_, &QTimer::timeout, this, [this] {
    timer1_.stop();
    accept();
  });
  // adjustSize comes first so the centring uses the laid-out size: a main window at x 100, width
  // 800, and a dialog 200 wide give x = 100 + 400 - 100 = 400.
  adjustSize();
  if (main_window_ != nullptr) {
    const QRect main = main_window_->geometry();
    move(main.x() + main.width() / 2 - width() / 2,
         main.y() + main.height() / 2 - height() / 2);
  }
}

void TTForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The pause keeps the events flowing, so the timer starts from a single shot.
  QTimer::singleShot(pause_ms_, this, [this] {
    // A dialog already closed with OK during the pause never starts Timer1.
    if (isVisible()) timer1_.start();
  });
}

}  // namespace billora
