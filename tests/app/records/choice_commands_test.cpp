// The whole loop as a student goes through it: the menu's etalon choice of
// the sample etalon, the questions answered (written here, timed, another
// duration picked from the stopwatch's menu), the text typed key by key
// with a few typos while the clock runs, the time-up and the evaluation it
// starts. The figures shown must be billora-eval's for the same work and
// etalon.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <filesystem>

#include "app/measures/evaluation_command.h"
#include "app/typing/etalon_window.h"
#include "app/typing/etalon_window_control.h"
#include "app/typing/time_up_form.h"
#include "app/typing/writing_aids.h"
#include "engine/measures/evaluation.h"
#include "engine/measures/summary_rows.h"
#include "engine/records/etalon_choice.h"
#include "engine/shell/document_rules.h"
#include "engine/typing/evaluation_caret.h"
#include "engine/typing/stopwatch.h"
#include "tests/app/records/choice_test_support.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

using namespace choice_test;

namespace {

// The lines of the sample etalon the student copies, two of them misspelt.
QStringList TypedLines(const QStringList& etalon) {
  QStringList typed = etalon.mid(0, 4);
  typed[0].replace(QString::fromUtf8("vízimalom"), QStringLiteral("vizimalom"));
  typed[2].replace(QString::fromUtf8("megnézzék"),
                   QString::fromUtf8("megnézék"));
  return typed;
}

}  // namespace

class ChoiceCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void StudentCopiesTheSampleEtalonAgainstTheClock() {
    ChoiceStation station;
    TMainForm& form = station.form();
    FakeClock clock;
    clock.Attach(form);
    StopwatchController& stopwatch = form.aids().stopwatch();
    QString notice;
    stopwatch.show_notice = [&](TTForm& shown) {
      notice = shown.Label1()->text();
    };
    station.prompter().handler = [](const RecordingPrompter::Shown& shown) {
      if (shown.text == kWriteHereQuestion || shown.text == kTimedQuestion) {
        return Answer::kYes;
      }
      if (shown.buttons == MessageButtons::kOk) return Answer::kOk;
      return Answer::kNo;  // the preset 10 minutes do not suit
    };
    station.choices().hooks().pick_duration = [](QMenu& menu) {
      menu.findChild<QAction*>(QStringLiteral("N2perc1"))->trigger();
    };

    const std::string etalon =
        station.state().startup.layout.etalon_dialog_folder + "etalon.txt";
    std::filesystem::copy_file(
        std::string(BILLORA_TEST_DATA) + "/../../samples/etalon.txt", etalon);
    form.ActionNamed(QStringLiteral("KijelMenuItem"))->setEnabled(true);
    station.dialogs().QueueOpen(OpenDialogChoice{etalon, false});
    form.ActionNamed(QStringLiteral("KijelMenuItem"))->trigger();

    // Its line of 66 characters narrows the margins.
    QCOMPARE(station.Shown(),
             (std::vector<std::string>{kWriteHereQuestion,
                                       NewMarginsMessage({1.5, 1.0}),
                                       kTimedQuestion, StopwatchQuestion(10)}));
    QVERIFY(station.state().timed_armed);
    QCOMPARE(LimitMinutes(stopwatch.state().time_limit_days), 2);
    QVERIFY(station.state().etalon_window_shown);
    QVERIFY(station.state().etalon->uses_enter);
    QTextEdit* editor = form.Editor();
    QVERIFY(!editor->isReadOnly());
    QVERIFY(editor->document()->isEmpty());

    QFile sample(QString::fromStdString(etalon));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QStringList typed = TypedLines(
        QString::fromUtf8(sample.readAll()).split(QLatin1Char('\n')));
    for (const QString& line : typed) {
      typing_test::Type(form, line.toUtf8().constData());
      typing_test::Enter(form);
      clock.Advance(25000);
      stopwatch.OnTimerLabel();
    }
    QVERIFY(station.state().timing_running);
    for (int second = 0; second < 30 && notice.isEmpty(); ++second) {
      clock.Advance(1000);
      stopwatch.OnTimerLabel();
    }
    QCOMPARE(notice, QStringLiteral("A(z) 2 perc letelt."));
    QCOMPARE(form.PanelText(2), std::string(kEvaluationViewMode));

    const Evaluation* evaluation = form.evaluation().last_evaluation();
    QVERIFY(evaluation != nullptr);
    QCOMPARE(evaluation->tables.total_errors, 2);
    QStringList options{
        QStringLiteral("--minutes"),
        QString::number(station.state().elapsed_ms / 60000.0, 'g', 12)};
    if (evaluation->tables.enter_use) options << QStringLiteral("--enter-use");
    // The correction keys stayed locked: the stricter scale.
    QVERIFY(!form.evaluation().shown()->correction_device);
    options << QStringLiteral("--no-device");
    const QJsonObject tool =
        RunEval(station.state().startup.layout.work_file, etalon, options);
    QVERIFY(!tool.isEmpty());
    QCOMPARE(evaluation->score.keystrokes, tool["keystrokes"].toInt());
    QCOMPARE(evaluation->tables.total_errors, tool["errors"].toInt());
    QCOMPARE(evaluation->score.net_keystrokes, tool["net_keystrokes"].toInt());
    QCOMPARE(evaluation->score.keystrokes_per_minute,
             tool["keystrokes_per_minute"].toInt());
    QCOMPARE(GradeShown(evaluation->score), tool["grade"].toString());

    // The evaluation document shows the same figures.
    const QString shown = editor->toPlainText();
    QVERIFY(
        shown.contains(ToQString("  Le\xFCt\xE9ssz\xE1m:  " +
                                 SummaryNumber(tool["keystrokes"].toInt()))));
    QVERIFY(shown.contains(ToQString("  Hibasz\xE1m:    " +
                                     SummaryNumber(tool["errors"].toInt()))));
    QVERIFY(shown.contains(tool["grade"].toString()));

    // Selecting a row with errors shows the etalon lines it was compared with.
    int row = evaluation->first_row;
    while (row < evaluation->last_row &&
           evaluation->tables.line_errors[row] == 0)
      ++row;
    QVERIFY(evaluation->tables.line_errors[row] > 0);
    QVERIFY(EtalonLineOfRow(evaluation->tables, row) > 0);
    TTablaForm* window = form.aids().etalon_window().window();
    QVERIFY(window != nullptr);
    window->hide();
    QTextCursor select(editor->document()->findBlockByNumber(row - 1));
    select.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 5);
    editor->setTextCursor(select);
    QVERIFY(window->isVisible());
    QVERIFY(window->Highlight().has_value());
  }

  // Exact copies typed through the keyboard, the etalon chosen from the
  // menu: lines of 66-72 characters with Enter at every line end (the
  // margins narrow and every line fits the typing area), and two long
  // paragraphs typed flowing, an Enter only between them (the typing area
  // keeps its 65 characters). No error either way, and billora-eval reads
  // the saved work at the same width.
  void ExactCopiesHaveNoErrors_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("narrowed");
    QTest::addColumn<bool>("enter_use");
    QTest::addColumn<int>("keystrokes");
    // 678 characters, 10 capitals, 9 Enters.
    QTest::newRow("lines of 66-72 characters with Enter")
        << QStringLiteral("etalon_long_lines.txt") << true << true << 697;
    // 584 characters, 5 capitals; the line ends of a flowing copy weigh
    // nothing.
    QTest::newRow("flowing paragraphs")
        << QStringLiteral("etalon_flowing.txt") << false << false << 589;
  }

  void ExactCopiesHaveNoErrors() {
    QFETCH(QString, fixture);
    QFETCH(bool, narrowed);
    QFETCH(bool, enter_use);
    QFETCH(int, keystrokes);
    ChoiceStation station;
    TMainForm& form = station.form();
    station.prompter().handler = [](const RecordingPrompter::Shown& shown) {
      if (shown.text == kWriteHereQuestion) return Answer::kYes;
      if (shown.buttons == MessageButtons::kOk) return Answer::kOk;
      return Answer::kNo;  // not timed
    };
    const std::string etalon =
        station.state().startup.layout.etalon_dialog_folder + "etalon.txt";
    std::filesystem::copy_file(
        std::string(BILLORA_TEST_DATA) + "/comparison/" + fixture.toStdString(),
        etalon);
    form.ActionNamed(QStringLiteral("KijelMenuItem"))->setEnabled(true);
    station.dialogs().QueueOpen(OpenDialogChoice{etalon, false});
    form.ActionNamed(QStringLiteral("KijelMenuItem"))->trigger();
    std::vector<std::string> asked{kWriteHereQuestion};
    if (narrowed) asked.push_back(NewMarginsMessage({1.5, 1.0}));
    asked.push_back(kTimedQuestion);
    QCOMPARE(station.Shown(), asked);
    QCOMPARE(station.state().etalon->uses_enter, enter_use);

    QFile file(QString::fromStdString(etalon));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll())
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeFirst();  // the title
    for (const QString& line : lines) {
      typing_test::Type(form, line.toUtf8().constData());
      typing_test::Enter(form);
    }
    // Every line of the Enter-typed copy fits the typing area: one display
    // line each, and the empty one after the last Enter.
    if (enter_use) {
      QCOMPARE(int(EditorText(form.Editor()).Lines().size()),
               int(lines.size()) + 1);
    }

    form.ActionNamed(QStringLiteral("JavtsMenuItem"))->trigger();
    QCOMPARE(form.PanelText(2), std::string(kEvaluationViewMode));
    const Evaluation* evaluation = form.evaluation().last_evaluation();
    QVERIFY(evaluation != nullptr);
    QCOMPARE(evaluation->tables.enter_use, enter_use);
    QCOMPARE(evaluation->score.keystrokes, keystrokes);
    QCOMPARE(evaluation->tables.total_errors, 0);
    QCOMPARE(evaluation->score.net_keystrokes, keystrokes);
    QCOMPARE(GradeShown(evaluation->score), QString::fromUtf8("Jeles (5)"));

    QStringList options{QStringLiteral("--no-device")};
    options << (enter_use ? QStringLiteral("--enter-use")
                          : QStringLiteral("--line-keeping"));
    const QJsonObject tool =
        RunEval(station.state().startup.layout.work_file, etalon, options);
    QVERIFY(!tool.isEmpty());
    QCOMPARE(tool["keystrokes"].toInt(), keystrokes);
    QCOMPARE(tool["errors"].toInt(), 0);
    QCOMPARE(tool["grade"].toString(), QString::fromUtf8("Jeles (5)"));
  }
};

}  // namespace billora

QTEST_MAIN(billora::ChoiceCommandsTest)
#include "choice_commands_test.moc"
