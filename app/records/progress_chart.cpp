/*
 * Draws a student's per-day results as a Qt chart. One line series holds the net keystrokes per
 * minute on a left axis, and one holds the error rate on a right axis, both over a date axis whose
 * range and tick count come from the first and last point. ProgressChartForm puts the chart in a
 * view and shows a label above it when there are no points.
 */
#include "app/records/progress_chart.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "app/shell/qt_text.h"

namespace billora {
namespace {

// Axes start at 0 and leave a little room above the highest point.
constexpr double kHeadroom = 1.1;
// These are the smallest tops of the two value axes, so an axis still has a height when every
// value is 0.
constexpr double kMinimumSpeedTop = 10;
constexpr double kMinimumRateTop = 1;
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
// The date axis gets at most this many ticks.
constexpr qint64 kMostTicks = 10;

qint64 Milliseconds(const CalendarDay& day) {
  // Each day is placed at local noon, the time the date axis ticks fall on as well.
  return QDateTime(QDate(day.year, day.month, day.day), QTime(12, 0))
      .toMSecsSinceEpoch();
}

QValueAxis* ValueAxis(const QString& title, double top, QColor colour) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setRange(0, top);
  axis->setLabelFormat(QStringLiteral("%.0f"));
  // Round steps on the axis ("0, 20, 40 …"), not fractions of the top.
  axis->applyNiceNumbers();
  axis->setTitleBrush(colour);
  axis->setLabelsColor(colour);
  return axis;
}

}  // namespace

QChart* BuildProgressChart(const std::vector<ProgressPoint>& points,
                           const std::string& student_name) {
  auto* chart = new QChart;
  chart->setTitle(ToQString(student_name) +
                  QString::fromUtf8(" – eredmények napról napra"));
  auto* speed = new QLineSeries;
  speed->setName(QString::fromUtf8(kNetSpeedSeriesName));
  speed->setPointsVisible(true);
  auto* rate = new QLineSeries;
  rate->setName(QString::fromUtf8(kErrorRateSeriesName));
  rate->setPointsVisible(true);
  double speed_top = kMinimumSpeedTop;
  double rate_top = kMinimumRateTop;
  for (const ProgressPoint& point : points) {
    const qreal x = static_cast<qreal>(Milliseconds(point.day));
    speed->append(x, point.net_per_minute);
    rate->append(x, point.error_rate);
    // Each top is the larger of its minimum and 1.1 times the highest value: a best net speed of
    // 45 gives 49.5 before the nice numbers round it.
    speed_top = std::max(speed_top, point.net_per_minute * kHeadroom);
    rate_top = std::max(rate_top, point.error_rate * kHeadroom);
  }
  // The chart takes the two series, and the caller gets them with the returned chart.
  chart->addSeries(speed);
  chart->addSeries(rate);

  auto* days = new QDateTimeAxis;
  days->setTitleText(QString::fromUtf8("Dátum"));
  days->setFormat(QStringLiteral("MM.dd."));
  if (!points.empty()) {
    // A day on both sides keeps the first and last points off the edges;
    // the ticks fall on whole days, at noon like the points, so that each
    // label is the date of the points above it.
    const qint64 first = Milliseconds(points.front().day) - kDayMs;
    const qint64 last = Milliseconds(points.back().day) + kDayMs;
    // Adding half a day before dividing rounds to whole days, so an hour more or less in the span
    // still counts as the same number of days.
    const qint64 span = (last - first + kDayMs / 2) / kDayMs;
    // The step is the span over 9 rounded up, and the number of steps is the span over the step
    // rounded up, so there are never more than 10 ticks. For example, points on 30 days give a
    // span of 31, a step of 4, 8 steps and 9 ticks.
    const qint64 step = (span + kMostTicks - 2) / (kMostTicks - 1);
    const qint64 steps = (span + step - 1) / step;
    days->setRange(
        QDateTime::fromMSecsSinceEpoch(first),
        QDateTime::fromMSecsSinceEpoch(first + steps * step * kDayMs));
    days->setTickCount(static_cast<int>(steps) + 1);
  }
  chart->addAxis(days, Qt::AlignBottom);
  speed->attachAxis(days);
  rate->attachAxis(days);

  QValueAxis* speed_axis = ValueAxis(QString::fromUtf8("Nettó leütés / perc"),
                                     speed_top, speed->color());
  chart->addAxis(speed_axis, Qt::AlignLeft);
  speed->attachAxis(speed_axis);
  QValueAxis* rate_axis =
      ValueAxis(QString::fromUtf8("Hibaezrelék (‰)"), rate_top, rate->color());
  // The rate axis shows one decimal, overriding the whole numbers that ValueAxis sets.
  rate_axis->setLabelFormat(QStringLiteral("%.1f"));
  chart->addAxis(rate_axis, Qt::AlignRight);
  rate->attachAxis(rate_axis);
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

ProgressChartForm::ProgressChartForm(const std::vector<ProgressPoint>& points,
                                     const std::string& student_name,
                                     QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("ProgressChartForm"));
  setWindowTitle(QString::fromUtf8("Grafikon - ") + ToQString(student_name));
  view_ = new QChartView(BuildProgressChart(points, student_name), this);
  view_->setObjectName(QStringLiteral("ChartView"));
  view_->setRenderHint(QPainter::Antialiasing);
  empty_ = new QLabel(
      QString::fromUtf8("Nincs még időre írt munka, amelyből a grafikon "
                        "elkészülhetne."),
      this);
  empty_->setObjectName(QStringLiteral("EmptyLabel"));
  empty_->setAlignment(Qt::AlignCenter);
  // The chart view stays in the layout either way; the label only tells why it is empty.
  empty_->setVisible(points.empty());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)
      ->setText(QString::fromUtf8("&Bezár"));
  // Close reports as rejected, so it closes the dialog.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(empty_);
  layout->addWidget(view_, 1);
  layout->addWidget(buttons);
  resize(760, 480);
}

QChart* ProgressChartForm::chart() const { return view_->chart(); }

}  // namespace billora
