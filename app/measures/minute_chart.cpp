/*
 * Builds a chart from a MinuteSeries with one point per minute for keystrokes and for corrections,
 * plus a flat dashed line at the mean from the first minute to the last. Keystrokes and the mean
 * share the left axis, corrections use the right axis, and minutes run along the bottom. The same
 * chart shown in MinuteChartForm is also rendered off screen into a fixed-size PNG, together with
 * its size in twips, for an RTF page.
 */
#include "app/measures/minute_chart.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace billora {
namespace {

// Axes leave a little room above the highest point.
constexpr double kHeadroom = 1.1;
// These are the lowest axis tops, so a slow run still gets a readable scale: with every minute at
// 4 keystrokes, the left axis still reaches 10.
constexpr double kMinimumKeystrokeTop = 10;
constexpr double kMinimumCorrectionTop = 5;
// The paper picture: 16 cm by 8 cm at 150 dpi.
constexpr int kPictureWidthPx = 945;
constexpr int kPictureHeightPx = 472;
constexpr int kTwipsPerInch = 1440;
constexpr double kPictureDpi = 150;

// Converts pixels to twips at 150 dpi, rounded. For example, 945 px gives 945*1440/150 = 9072
// twips, and 472 px gives 4531.2, stored as 4531.
int TwipsOf(int pixels) {
  return static_cast<int>(pixels * kTwipsPerInch / kPictureDpi + 0.5);
}

QValueAxis* ValueAxis(const QString& title, double bottom, double top,
                      QColor colour) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setRange(bottom, top);
  axis->setLabelFormat(QStringLiteral("%.0f"));
  // Nice numbers can widen the range to round ticks, so an axis may end a little beyond top.
  axis->applyNiceNumbers();
  axis->setTitleBrush(colour);
  axis->setLabelsColor(colour);
  return axis;
}

// The Hungarian locale writes a decimal comma with one decimal, so 121.68 becomes "121,7".
QString AverageName(double average) {
  return QString::fromUtf8(kMinuteAverageName) +
         QLocale(QLocale::Hungarian).toString(average, 'f', 1) +
         QString::fromUtf8(" leütés/perc");
}

}  // namespace

QChart* BuildMinuteChart(const MinuteSeries& series) {
  auto* chart = new QChart;
  chart->setTitle(QString::fromUtf8("Sebesség és javítások percenként"));
  auto* keystrokes = new QLineSeries;
  keystrokes->setName(QString::fromUtf8(kMinuteKeystrokesName));
  keystrokes->setPointsVisible(true);
  auto* corrections = new QLineSeries;
  corrections->setName(QString::fromUtf8(kMinuteCorrectionsName));
  corrections->setPointsVisible(true);
  auto* average = new QLineSeries;
  average->setName(AverageName(series.average_keystrokes));
  QPen level = average->pen();
  level.setStyle(Qt::DashLine);
  average->setPen(level);

  // A minute that lost more text than it gained goes below zero.
  double keystroke_bottom = 0;
  double keystroke_top = kMinimumKeystrokeTop;
  double correction_top = kMinimumCorrectionTop;
  int minute = 0;
  for (const MinuteFigures& figures : series.minutes) {
    ++minute;
    keystrokes->append(minute, figures.keystrokes);
    corrections->append(minute, figures.corrections);
    // The bottom only drops below zero for a negative minute; a minute of -3 gives a bottom of -3.
    // Corrections keep a zero bottom.
    keystroke_bottom = std::min<double>(keystroke_bottom, figures.keystrokes);
    // Each top gets 10% headroom: a best minute of 200 keystrokes sets the left top to 220.
    keystroke_top = std::max(keystroke_top, figures.keystrokes * kHeadroom);
    correction_top = std::max(correction_top, figures.corrections * kHeadroom);
  }
  // With no minutes, last is 1, so the minute axis 0.5..1.5 and the mean line's two points are
  // still valid.
  const int last = std::max(1, minute);
  average->append(1, series.average_keystrokes);
  average->append(last, series.average_keystrokes);
  chart->addSeries(keystrokes);
  chart->addSeries(average);
  chart->addSeries(corrections);

  auto* minutes = new QValueAxis;
  minutes->setTitleText(QString::fromUtf8("Perc"));
  minutes->setLabelFormat(QStringLiteral("%d"));
  // One tick per minute, with half a minute to spare on both sides.
  minutes->setRange(0.5, last + 0.5);
  minutes->setTickType(QValueAxis::TicksDynamic);
  minutes->setTickAnchor(1);
  // Ticks fall every last/15 minutes in integer division, and at least every minute: 30 minutes
  // give a tick every 2, while 10 minutes give one every 1.
  minutes->setTickInterval(std::max(1, last / 15));
  chart->addAxis(minutes, Qt::AlignBottom);
  for (QLineSeries* line : {keystrokes, average, corrections}) {
    line->attachAxis(minutes);
  }
  QValueAxis* keystroke_axis =
      ValueAxis(QString::fromUtf8("Leütés / perc"), keystroke_bottom,
                keystroke_top, keystrokes->color());
  chart->addAxis(keystroke_axis, Qt::AlignLeft);
  keystrokes->attachAxis(keystroke_axis);
  average->attachAxis(keystroke_axis);
  QValueAxis* correction_axis =
      ValueAxis(QString::fromUtf8("Javítás / perc"), 0, correction_top,
                corrections->color());
  chart->addAxis(correction_axis, Qt::AlignRight);
  corrections->attachAxis(correction_axis);
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

RtfPicture MinuteChartPicture(const MinuteSeries& series) {
  QGraphicsScene scene;
  QChart* chart = BuildMinuteChart(series);
  // The scene owns the chart from here on.
  scene.addItem(chart);
  // With animation off, the single render shows the final series and not a frame in the middle of
  // a transition.
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->resize(kPictureWidthPx, kPictureHeightPx);
  const QRectF area(0, 0, kPictureWidthPx, kPictureHeightPx);
  scene.setSceneRect(area);
  QImage image(kPictureWidthPx, kPictureHeightPx, QImage::Format_RGB32);
  // RGB32 has no alpha channel, so the image is filled white first to give a paper background
  // behind the chart.
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter is scoped so that it has finished before the image is encoded.
    scene.render(&painter, area, area);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  RtfPicture picture;
  picture.png = png.toStdString();
  picture.width_px = kPictureWidthPx;
  picture.height_px = kPictureHeightPx;
  picture.width_twips = TwipsOf(kPictureWidthPx);
  picture.height_twips = TwipsOf(kPictureHeightPx);
  return picture;
}

MinuteChartForm::MinuteChartForm(const MinuteSeries& series, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("MinuteChartForm"));
  setWindowTitle(QString::fromUtf8("Percenkénti sebesség"));
  // The view takes the chart built here, and chart() returns that same chart from the view.
  view_ = new QChartView(BuildMinuteChart(series), this);
  view_->setObjectName(QStringLiteral("ChartView"));
  view_->setRenderHint(QPainter::Antialiasing);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)
      ->setText(QString::fromUtf8("&Bezár"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addWidget(buttons);
  resize(760, 480);
}

QChart* MinuteChartForm::chart() const { return view_->chart(); }

}  // namespace billora
