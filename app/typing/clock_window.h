#pragma once
// TVidd: the small frameless clock window that stays on top for the whole
// run. Its one-second LabelTimer asks the stopwatch what to show; a press
// anywhere in it drags it, as a title bar would.

#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

namespace billora {

class TVidd : public QWidget {
  Q_OBJECT

 public:
  explicit TVidd(QWidget* parent = nullptr);

  QLabel* ClockLabel() const { return clock_label_; }
  QTimer& LabelTimer() { return label_timer_; }
  void SetClockText(const QString& text);

  // OnTimerLabel.
  std::function<void()> on_timer_label;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QLabel* clock_label_ = nullptr;
  QTimer label_timer_;
  QPoint drag_offset_;
  bool dragging_ = false;
};

}  // namespace billora
