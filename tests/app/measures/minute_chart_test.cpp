// The minutes of a timed writing typed through the window on a clock the
// test moves on: the figures the evaluation keeps, the chart the menu item
// shows, and the picture the evaluation prints with.

#include "app/measures/minute_chart.h"

#include <QAction>
#include <QBuffer>
#include <QChart>
#include <QImage>
#include <QLineSeries>
#include <QMenu>
#include <QTest>
#include <QValueAxis>

#include "app/measures/evaluation_command.h"
#include "app/shell/document_commands.h"
#include "app/shell/print_command.h"
#include "app/shell/word_processor_bridge.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/writing_aids.h"
#include "engine/shell/document_rules.h"
#include "tests/app/measures/evaluation_test_support.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

namespace {

using evaluation_test::Station;
using typing_test::FakeClock;

QLineSeries* SeriesNamed(QChart* chart, const char* name) {
  for (QAbstractSeries* series : chart->series()) {
    if (series->name().startsWith(QString::fromUtf8(name)))
      return qobject_cast<QLineSeries*>(series);
  }
  return nullptr;
}

QList<QPointF> Points(QChart* chart, const char* name) {
  QLineSeries* series = SeriesNamed(chart, name);
  return series ? series->points() : QList<QPointF>();
}

void Backspace(TMainForm& form) {
  QTest::keyClick(form.Editor(), Qt::Key_Backspace);
}

// A three-minute writing of the etalon's first lines with the correction
// keys on: a minute is recorded when its tick comes, the time is up at the
// third and the evaluation follows.
//   minute 1: line 1 (59 characters) and Enter, "x" typed and deleted;
//   minute 2: line 2 (60 characters) and Enter, "yz" typed and deleted;
//   minute 3: the first 20 characters of line 3, no correction.
// The stopwatch measures the text as it is saved, a line end as CR LF.
void TypeThreeMinutes(Station& station, FakeClock& clock) {
  TMainForm& form = station.form();
  clock.Attach(form);
  StopwatchController& stopwatch = form.aids().stopwatch();
  stopwatch.show_notice = [](TTForm&) {};
  form.state().correction_keys_on = true;
  stopwatch.PopupMenu2()
      ->findChild<QAction*>(QStringLiteral("N3perc1"))
      ->trigger();
  const std::vector<std::string> lines =
      evaluation_test::EtalonTextLines(Station::kEtalon);
  const auto tick = [&](qint64 ms) {
    clock.Advance(ms);
    stopwatch.OnTimerLabel();
  };
  typing_test::Type(form, evaluation_test::Utf8(lines[0]).c_str());
  typing_test::Type(form, "x");
  Backspace(form);
  typing_test::Enter(form);
  tick(60000);
  typing_test::Type(form, evaluation_test::Utf8(lines[1]).c_str());
  typing_test::Type(form, "yz");
  Backspace(form);
  Backspace(form);
  typing_test::Enter(form);
  tick(60000);
  typing_test::Type(form,
                    evaluation_test::Utf8(lines[2].substr(0, 20)).c_str());
  tick(60500);
}

}  // namespace

class MinuteChartTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // The figures come from the stopwatch's own records, through the
  // evaluation, to the chart the menu item shows.
  void TimedWritingIsChartedMinuteByMinute() {
    Station station;
    FakeClock clock;
    TypeThreeMinutes(station, clock);
    TMainForm& form = station.form();
    QCOMPARE(form.PanelText(2), std::string(kEvaluationViewMode));
    const MinuteSeries* minutes = station.command().MinutesInView();
    QVERIFY(minutes != nullptr);
    QCOMPARE(minutes->minutes,
             (std::vector<MinuteFigures>{{61, 1}, {62, 2}, {20, 0}}));
    QCOMPARE(minutes->average_keystrokes, 143.0 / 3);
    QCOMPARE(minutes->average_corrections, 1.0);

    QList<QPointF> keystrokes;
    QList<QPointF> corrections;
    QList<QPointF> average;
    QString average_name;
    station.command().hooks().run_minute_chart = [&](MinuteChartForm& shown) {
      keystrokes = Points(shown.chart(), kMinuteKeystrokesName);
      corrections = Points(shown.chart(), kMinuteCorrectionsName);
      average = Points(shown.chart(), kMinuteAverageName);
      average_name = SeriesNamed(shown.chart(), kMinuteAverageName)->name();
      return int(QDialog::Rejected);
    };
    form.ActionNamed(QStringLiteral("MinuteChartItem"))->trigger();
    QCOMPARE(keystrokes, (QList<QPointF>{{1, 61}, {2, 62}, {3, 20}}));
    QCOMPARE(corrections, (QList<QPointF>{{1, 1}, {2, 2}, {3, 0}}));
    // The level line runs over all three minutes.
    QCOMPARE(average, (QList<QPointF>{{1, 143.0 / 3}, {3, 143.0 / 3}}));
    QCOMPARE(average_name, QString::fromUtf8("Átlag: 47,7 leütés/perc"));

    // Printing the evaluation takes the chart along as a picture of the
    // size it has on paper (16 cm wide).
    const std::optional<RtfPicture> picture =
        form.word_processor().printing().closing_picture();
    QVERIFY(picture.has_value());
    QImage image;
    QVERIFY(image.loadFromData(QByteArray::fromStdString(picture->png), "PNG"));
    QCOMPARE(image.width(), picture->width_px);
    QVERIFY(std::abs(picture->width_twips / 567.0 - 16.0) < 0.05);
  }

  // Where no timed writing's evaluation is in view the item says so, and
  // printing adds no picture.
  void NothingToChartOutsideATimedEvaluation_data() {
    QTest::addColumn<bool>("timed");
    QTest::newRow("untimed evaluation") << false;
    QTest::newRow("evaluation left for a new document") << true;
  }

  void NothingToChartOutsideATimedEvaluation() {
    QFETCH(bool, timed);
    Station station;
    FakeClock clock;
    TMainForm& form = station.form();
    if (timed) {
      TypeThreeMinutes(station, clock);
      QVERIFY(station.command().MinutesInView() != nullptr);
      form.documents().FileNew();
    } else {
      clock.Attach(form);
      const std::vector<std::string> lines =
          evaluation_test::EtalonTextLines(Station::kEtalon);
      typing_test::Type(form, evaluation_test::Utf8(lines[0]).c_str());
      typing_test::Enter(form);
      form.ActionNamed(QStringLiteral("JavtsMenuItem"))->trigger();
      QCOMPARE(form.PanelText(2), std::string(kEvaluationViewMode));
    }
    bool shown = false;
    station.command().hooks().run_minute_chart = [&](MinuteChartForm&) {
      shown = true;
      return int(QDialog::Rejected);
    };
    const std::size_t before = station.prompter().shown().size();
    form.ActionNamed(QStringLiteral("MinuteChartItem"))->trigger();
    QVERIFY(!shown);
    QCOMPARE(station.prompter().shown().size(), before + 1);
    QVERIFY(station.prompter().shown().back().text.find("perc") !=
            std::string::npos);
    QVERIFY(!form.word_processor().printing().closing_picture());
  }
};

}  // namespace billora

QTEST_MAIN(billora::MinuteChartTest)
#include "minute_chart_test.moc"
