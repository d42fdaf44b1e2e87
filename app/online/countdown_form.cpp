/*
 * A modal countdown dialog in yellow, with a caption, a prompt, a large number and a fourth label
 * shown only in a competition. The timer starts on the first show. Each tick lowers the number by
 * one and emits Counted. The tick after 0 stops the timer and accepts the dialog. With kStartCount
 * 5 the dialog shows 5 on opening, then 4, 3, 2, 1 and 0 over five ticks, and closes on the sixth.
 */
#include "app/online/countdown_form.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/online/dialog_placement.h"

namespace billora {
namespace {

QLabel* CentredLabel(const char* name, const QString& text, int pixels,
                     bool bold, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignCenter);
  QFont font = label->font();
  font.setPixelSize(pixels);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

}  // namespace

TCForm::TCForm(bool competition, QWidget* parent, int tick_ms)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TCForm"));
  setWindowTitle(QString::fromUtf8("Visszaszámlálás"));
  setAutoFillBackground(true);
  QPalette yellow = palette();
  yellow.setColor(QPalette::Window, Qt::yellow);
  yellow.setColor(QPalette::WindowText, Qt::black);
  setPalette(yellow);

  caption_ = CentredLabel(
      "Caption",
      QString::fromUtf8(competition ? " Versenyfeladat" : " Gyakorlófeladat"),
      22, true, this);
  label1_ = CentredLabel("Label1", QString::fromUtf8("Az időmérés indul: "), 20,
                         false, this);
  label2_ = CentredLabel("Label2", QString(), 96, true, this);
  // Room for two digits at double width, so the fixed-size dialog does not resize between numbers.
  label2_->setMinimumWidth(
      label2_->fontMetrics().horizontalAdvance(QStringLiteral("00")) * 2);
  label3_ = CentredLabel(
      "Label3", QString::fromUtf8("A program leáll 30 másodperc szünet után"),
      16, false, this);
  label3_->setVisible(competition);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(32, 20, 32, 20);
  layout->addWidget(caption_);
  layout->addWidget(label1_);
  layout->addWidget(label2_);
  layout->addWidget(label3_);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  timer1_.setObjectName(QStringLiteral("Timer1"));
  timer1_.setInterval(tick_ms);
  connect(&timer1_, &QTimer::timeout, this, &TCForm::Tick);
  // The starting count is shown before FitAndCentre, so the dialog is sized with a number in
  // place.
  label2_->setText(QString::number(count_));
  FitAndCentre(*this);
}

void TCForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A later show event, such as after the window is hidden and shown again, leaves a running count
  // alone.
  if (timer1_.isActive()) return;
  Show(kStartCount);
  timer1_.start();
}

void TCForm::Tick() {
  if (count_ <= 0) {
    timer1_.stop();
    accept();
    return;
  }
  Show(count_ - 1);
}

void TCForm::Show(int count) {
  count_ = count;
  label2_->setText(QString::number(count_));
  emit Counted(count_);
}

}  // namespace billora
