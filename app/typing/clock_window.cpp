/*
 * Shows a small frameless, always-on-top tool window holding a clock label, which the left mouse
 * button drags around. Its text changes only through SetClockText; the one-second label timer does
 * nothing itself but call on_timer_label when that is set.
 */
#include "app/typing/clock_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace billora {

TVidd::TVidd(QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Vidd"));
  // Showing it does not activate it, so the keyboard focus stays where it was.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  // The background takes the palette's Highlight colour.
  palette.setColor(QPalette::Window,
                   palette.color(QPalette::Highlight));  // the caption colour
  setPalette(palette);
  clock_label_ = new QLabel(QStringLiteral("00:00:00"), this);
  clock_label_->setObjectName(QStringLiteral("ClockLabel"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(15);
  font.setBold(true);
  clock_label_->setFont(font);
  QPalette label_palette = clock_label_->palette();
  label_palette.setColor(QPalette::WindowText, Qt::yellow);
  clock_label_->setPalette(label_palette);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(clock_label_);
  // The window is kept at the label's size.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  label_timer_.setObjectName(QStringLiteral("LabelTimer"));
  label_timer_.setInterval(1000);
  connect(&label_timer_, &QTimer::timeout, this, [this] {
    if (on_timer_label) on_timer_label();
  });
}

void TVidd::SetClockText(const QString& text) {
  // Setting only a changed text spares a relayout and repaint on every tick.
  if (clock_label_->text() != text) clock_label_->setText(text);
}

void TVidd::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragging_ = true;
  // The pointer's offset from the frame's top-left, e.g. a press at (510,310) on a window at
  // (500,300) gives (10,10), keeps the pointer on the same spot while dragging.
  drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TVidd::mouseMoveEvent(QMouseEvent* event) {
  // Moves only after a left press has set dragging_.
  if (dragging_) move(event->globalPosition().toPoint() - drag_offset_);
}

void TVidd::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}

}  // namespace billora
