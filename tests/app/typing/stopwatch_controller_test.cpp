// The stopwatch of the main window driven by real keystrokes and a clock the
// test moves on: arming, the clock window, minute records, time-up with its
// notice and the evaluation, kept text, switching off and the idle end.

#include "app/typing/stopwatch_controller.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cmath>

#include "app/measures/evaluation_command.h"
#include "app/shell/document_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/typing/clock_window.h"
#include "app/typing/sound_player.h"
#include "app/typing/time_up_form.h"
#include "app/typing/typing_controller.h"
#include "app/typing/writing_aids.h"
#include "engine/shell/document_rules.h"
#include "tests/app/measures/evaluation_test_support.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

using namespace typing_test;

namespace {

// A timed writing's first key asks for an etalon when none is chosen; these
// tests type without one and without a file dialog.
void StopwatchAlone(TMainForm& form) {
  // With the hook null, the first key of a timed writing opens no etalon chooser.
  form.typing().hooks().choose_etalon = nullptr;
}

StopwatchController& Stopwatch(TMainForm& form) {
  return form.aids().stopwatch();
}

// Records sound names instead of playing them. It keeps a reference to the caller's list, not a
// copy.
class SoundLog : public SoundOutput {
 public:
  explicit SoundLog(QStringList& log) : log_(log) {}
  void PlayBuiltIn() override { log_ << QStringLiteral("click"); }
  void PlayFile(const QString&) override { log_ << QStringLiteral("file"); }
  void Beep() override { log_ << QStringLiteral("beep"); }

 private:
  QStringList& log_;
};

// Looks up the menu item by objectName among the children of PopupMenu2.
QAction* MenuItem(TMainForm& form, const char* name) {
  return Stopwatch(form).PopupMenu2()->findChild<QAction*>(
      QString::fromLatin1(name));
}

QString Label1(TMainForm& form) {
  return form.findChild<QLabel*>(QStringLiteral("Label1"))->text();
}

QString ClockLabel(TMainForm& form) {
  return Stopwatch(form).clock_window().ClockLabel()->text();
}

// Moves the clock on and lets the clock window tick once.
void TickAfter(TMainForm& form, FakeClock& clock, qint64 ms) {
  // Advances the fake clock and then calls the tick slot directly, so no real timer has to fire.
  clock.Advance(ms);
  Stopwatch(form).OnTimerLabel();
}

}  // namespace

class StopwatchControllerTest : public QObject {
  Q_OBJECT

 private slots:
  // Test mode sends QStandardPaths locations to test directories, away from the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void ArmingShowsTheDurationAndWaitsForTheFirstKey() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    StopwatchAlone(form);
    FakeClock clock;
    clock.Attach(form);
    // Triggering the item only arms the writing; timing starts with the first key.
    MenuItem(form, "N2perc1")->trigger();
    QVERIFY(form.state().timed_armed);
    QVERIFY(!form.state().timing_running);
    QCOMPARE(Label1(form), QStringLiteral(" 2 perc"));
    QCOMPARE(Stopwatch(form).image(), int(StopwatchController::kRunningImage));
    QVERIFY(MenuItem(form, "N2perc1")->isChecked());
    QVERIFY(!MenuItem(form, "Item10")->isChecked());
    // Not started: the clock window shows the time of day.
    TickAfter(form, clock, 20000);
    // The fake clock starts at 09:15:00, as the 1-second tick in SwitchingOffAsksWhileRunning also
    // shows.
    QCOMPARE(ClockLabel(form), QStringLiteral("09:15:20"));

    QTest::keyClicks(form.Editor(), QStringLiteral("Alma"));
    QVERIFY(form.state().timing_running);
    // While the clock runs, switching off and choosing another duration are both disabled.
    QVERIFY(!MenuItem(form, "Kikapcsol1")->isEnabled());
    QVERIFY(!MenuItem(form, "N5perc1")->isEnabled());
    TickAfter(form, clock, 0);
    // Once running, the label shows minutes and seconds elapsed since the first key instead of the
    // time of day.
    QCOMPARE(ClockLabel(form), QStringLiteral("00:00"));
    // A duration chosen while the clock runs changes nothing.
    Stopwatch(form).PercClick(5);
    QCOMPARE(Label1(form), QStringLiteral(" 2 perc"));
  }

  // Without an etalon the evaluation refuses the work; what it was handed
  // is checked at the notice.
  void TwoMinuteWritingRunsOut() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    StopwatchAlone(form);
    FakeClock clock;
    clock.Attach(form);
    QString notice;
    bool editor_locked = false;
    std::vector<MinuteRecordSlot> records;
    // The records are copied when the notice shows, before the evaluation that follows time-up
    // uses them up (see TimeUpEvaluatesTheTypedWork).
    Stopwatch(form).show_notice = [&](TTForm& form_shown) {
      notice = form_shown.Label1()->text();
      editor_locked = form.Editor()->isReadOnly();
      for (int minute = 1; minute <= 4; ++minute) {
        records.push_back(Stopwatch(form).state().minute_records.at(minute));
      }
    };
    QStringList sounds;
    form.aids().sounds().SetOutput(std::make_unique<SoundLog>(sounds));
    MenuItem(form, "N2perc1")->trigger();
    // Set after arming: the new document that arming starts clears it.
    Stopwatch(form).SetDurationStart(clock.now);
    TickAfter(form, clock, 20000);
    QTest::keyClicks(form.Editor(), QStringLiteral("Alma"));
    // The first key came 20 s after arming, at 09:15:20, so 59.7 s later the clock reads 09:16:19.
    // Minute 1 counts as filled although the label still shows 00:59, and it holds the 4
    // characters of "Alma".
    TickAfter(form, clock, 59700);  // 0.995 minutes
    QCOMPARE(ClockLabel(form), QStringLiteral("00:59"));
    QVERIFY(Stopwatch(form).state().minute_records.filled(1));
    QCOMPARE(Stopwatch(form).state().minute_records.at(1).text_length, 4);
    QCOMPARE(Stopwatch(form).state().minute_records.at(1).time_text,
             std::string("09:16:19 - 09:16:19"));

    QTest::keyClicks(form.Editor(), QStringLiteral(" fa"));
    // This brings the total to 119.7 s since the first key, still short of 2 minutes.
    TickAfter(form, clock, 60000);
    QVERIFY(form.state().timing_running);
    QVERIFY(notice.isEmpty());
    QTest::keyClicks(form.Editor(), QStringLiteral("k"));
    TickAfter(form, clock, 1000);  // 02:00.7
    QCOMPARE(notice, QStringLiteral("A(z) 2 perc letelt."));
    // The editor is already read-only when the notice is shown.
    QVERIFY(editor_locked);
    QCOMPARE(sounds.mid(0, 3),
             (QStringList{QStringLiteral("click"), QStringLiteral("beep"),
                          QStringLiteral("click")}));
    // WorkDuration runs from DurationStart (20 s before the first key).
    QCOMPARE(qRound(Stopwatch(form).state().work_duration_days * 86400000),
             140700);
    QVERIFY(!form.state().timing_running);
    QCOMPARE(form.state().elapsed_ms, qint64(120700));
    QCOMPARE(int(records.size()), 4);
    // records[n] holds minute n + 1. Minute 2 holds "Alma fa" (7 characters), and minute 3 is the
    // time-up record with "Alma fak" (8 characters) and no time text.
    QCOMPARE(records[1].text_length, 7);
    QVERIFY(records[2].filled);
    QCOMPARE(records[2].time_text, std::string());  // the time-up record
    QCOMPARE(records[2].text_length, 8);
    QVERIFY(!records[3].filled);
    // The evaluation ran: the too-early refusal ends the timed writing.
    QVERIFY(!prompter.shown().empty());
    QCOMPARE(prompter.shown().front().kind, MessageKind::kError);
    QVERIFY(!form.state().timed_armed);
    QCOMPARE(Stopwatch(form).image(), int(StopwatchController::kIdleImage));
  }

  void TimeUpEvaluatesTheTypedWork() {
    // The station supplies an etalon, so here the evaluation accepts the work.
    evaluation_test::Station station;
    TMainForm& form = station.form();
    FakeClock clock;
    clock.Attach(form);
    QString notice;
    Stopwatch(form).show_notice = [&](TTForm& shown) {
      notice = shown.Label1()->text();
    };
    MenuItem(form, "N2perc1")->trigger();
    const std::vector<std::string> lines =
        evaluation_test::EtalonTextLines(evaluation_test::Station::kEtalon);
    Type(form, evaluation_test::Utf8(lines[0]).c_str());
    Enter(form);
    // Each tick is 61 s, so the first passes minute 1 and the second takes the clock past 2
    // minutes.
    TickAfter(form, clock, 61000);
    QVERIFY(Stopwatch(form).state().minute_records.filled(1));
    Type(form, evaluation_test::Utf8(lines[1]).c_str());
    Enter(form);
    TickAfter(form, clock, 61000);
    QCOMPARE(notice, QStringLiteral("A(z) 2 perc letelt."));
    // Time-up switches panel 2 to the evaluation view and makes the view read-only.
    QCOMPARE(form.PanelText(2), std::string(kEvaluationViewMode));
    QVERIFY(form.state().read_only_view);
    QVERIFY(!form.state().timed_armed);
    // The evaluation used the records up.
    QCOMPARE(Stopwatch(form).state().minute_records.FirstUnfilled(), 1);
  }

  // The speed runs to the last keystroke: the clock ticking on while the
  // typist waits before the evaluation adds nothing to the writing time.
  void SpeedIsMeasuredToTheLastKeystroke() {
    evaluation_test::Station station;
    TMainForm& form = station.form();
    FakeClock clock;
    clock.Attach(form);
    MenuItem(form, "N5perc1")->trigger();
    const std::string first_line = evaluation_test::Utf8(
        evaluation_test::EtalonTextLines(evaluation_test::Station::kEtalon)[0]);
    // The first character starts the clock. Then 47 one-second ticks and another 500 ms pass
    // before the rest of the line is typed, which makes 47,500 ms up to the last keystroke.
    Type(form, first_line.substr(0, 1).c_str());
    for (int second = 1; second <= 47; ++second) TickAfter(form, clock, 1000);
    clock.Advance(500);
    Type(form, first_line.substr(1).c_str());
    QCOMPARE(form.state().elapsed_ms, qint64(47500));
    // These 30 seconds run after the last key and must not change the writing time used by the
    // evaluation.
    for (int second = 1; second <= 30; ++second) TickAfter(form, clock, 1000);

    // JavtsMenuItem runs the evaluation by hand.
    form.ActionNamed(QStringLiteral("JavtsMenuItem"))->trigger();
    const Evaluation* evaluation = form.evaluation().last_evaluation();
    QVERIFY(evaluation != nullptr);
    const int keystrokes = evaluation->score.keystrokes;
    QVERIFY(keystrokes > 20);
    // Keystrokes per ten minutes, rounded half to even, then whole tenths.
    const int per_ten_minutes =
        static_cast<int>(std::nearbyint(keystrokes * 600000.0 / 47500));
    QCOMPARE(evaluation->score.keystrokes_per_minute, per_ten_minutes / 10);
  }

  void KeptTextStandsAboveTheNewWork() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    StopwatchAlone(form);
    FakeClock clock;
    clock.Attach(form);
    Type(form, "egy\rketto\rharom");
    // Answering No to the discard question keeps the typed lines above the new work.
    prompter.Queue(Answer::kNo);
    MenuItem(form, "N5perc1")->trigger();
    QCOMPARE(int(prompter.shown().size()), 1);
    QCOMPARE(prompter.shown()[0].text,
             Cp("\r\nIdőmérés indítása a megírtak eldobásával?\r\n"));
    QCOMPARE(form.state().kept_lines, 3);
    // The kept text shows up with its first letter capitalized in both editors.
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("Egy\nketto\nharom"));
    QCOMPARE(form.EditorD()->toPlainText(),
             QStringLiteral("Egy\nketto\nharom"));
    QVERIFY(form.state().timed_armed);

    Enter(form);
    Type(form, "uj");
    // A full minute fills record 1, which counts only the new CR LF and "uj".
    TickAfter(form, clock, 60000);
    // Only what was typed after arming counts: CR LF and two letters.
    QCOMPARE(Stopwatch(form).state().minute_records.at(1).text_length, 4);
  }

  void DiscardingTheTypedText() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    StopwatchAlone(form);
    Type(form, "egy\rketto");
    // Answering Yes discards the text, so nothing is kept and the duration label is set.
    prompter.Queue(Answer::kYes);
    MenuItem(form, "N3perc1")->trigger();
    QCOMPARE(form.state().kept_lines, 0);
    QVERIFY(form.Editor()->toPlainText().isEmpty());
    QCOMPARE(Label1(form), QStringLiteral(" 3 perc"));
  }

  void SwitchingOffAsksWhileRunning() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    StopwatchAlone(form);
    FakeClock clock;
    clock.Attach(form);
    MenuItem(form, "N2perc1")->trigger();
    QTest::keyClicks(form.Editor(), QStringLiteral("Alma"));
    // Declining the question leaves the writing running and the text in place.
    prompter.Queue(Answer::kNo);
    Stopwatch(form).StopperKI();
    QCOMPARE(prompter.shown().back().text,
             Cp("\r\nIdőmérés leállítása, megírtak eldobása?\r\n"));
    QVERIFY(form.state().timing_running);
    QVERIFY(form.state().timed_armed);
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("Alma"));

    prompter.Queue(Answer::kYes);
    Stopwatch(form).StopperKI();
    QVERIFY(!form.state().timing_running);
    QVERIFY(!form.state().timed_armed);
    QVERIFY(form.Editor()->toPlainText().isEmpty());
    // Stopping resets the label and puts the check mark back on Item10, with a 10-minute limit.
    QCOMPARE(Label1(form), QStringLiteral(" "));
    QVERIFY(MenuItem(form, "Item10")->isChecked());
    QVERIFY(!MenuItem(form, "N2perc1")->isChecked());
    QCOMPARE(LimitMinutes(Stopwatch(form).state().time_limit_days), 10);
    TickAfter(form, clock, 1000);
    // Once stopped, the clock window shows the time of day again.
    QCOMPARE(ClockLabel(form), QStringLiteral("09:15:01"));
  }

  void NewDocumentLooksIdleButStaysArmed() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    StopwatchAlone(form);
    MenuItem(form, "N4perc1")->trigger();
    // FileNew clears the label and the image, but the writing stays armed, so the next key starts
    // timing with the label restored.
    form.documents().FileNew();
    QCOMPARE(Label1(form), QStringLiteral(" "));
    QCOMPARE(Stopwatch(form).image(), int(StopwatchController::kIdleImage));
    QVERIFY(form.state().timed_armed);
    QTest::keyClicks(form.Editor(), QStringLiteral("a"));
    QVERIFY(form.state().timing_running);
    QCOMPARE(Label1(form), QStringLiteral(" 4 perc"));
  }

  void IdleEndOfACompetitionWork() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    StopwatchAlone(form);
    form.show();
    // Outside competition mode, the idle tick neither marks anything nor closes the window.
    Stopwatch(form).Timer2Timer();
    QVERIFY(form.state().irregularity_marks.empty());
    QVERIFY(!form.state().closing);

    form.state().competition_mode = true;
    int warnings = 0;
    form.evaluation().hooks().play_warning_sound = [&] { ++warnings; };
    form.ActionNamed(QStringLiteral("JavtsMenuItem"))->setEnabled(true);
    Stopwatch(form)
        .Timer2Timer();  // the evaluation is tried (and refused: no etalon)
    // Each idle tick in competition mode adds one "L". This one also plays the warning sound twice
    // while trying the evaluation.
    QCOMPARE(form.state().irregularity_marks, std::string("L"));
    QCOMPARE(warnings, 2);
    QVERIFY(!form.state().closing);

    form.ActionNamed(QStringLiteral("JavtsMenuItem"))->setEnabled(false);
    Stopwatch(form).Timer2Timer();
    QCOMPARE(form.state().irregularity_marks, std::string("LL"));
    // The second tick, with the evaluation command disabled, adds another "L" and closes the
    // window.
    QVERIFY(form.state().closing);  // nothing to evaluate: the window closes
  }

  void IdleTimerIsArmedEverySecondInIdleEndMode() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    StopwatchAlone(form);
    // Outside idle_end_mode, Timer1Timer does not start timer2.
    form.aids().Timer1Timer();
    QVERIFY(!form.aids().timer2().isActive());
    form.documents().environment().idle_end_mode = true;
    form.aids().Timer1Timer();
    QVERIFY(form.aids().timer2().isActive());
    // In idle_end_mode, timer2 is started with a 30,000 ms interval.
    QCOMPARE(form.aids().timer2().interval(), 30000);
    QTest::keyClicks(form.Editor(),
                     QStringLiteral("a"));  // a keystroke stops it
    QVERIFY(!form.aids().timer2().isActive());
  }

  void NoticeClosesItselfAfterThePauseAndItsTimer() {
    QWidget main;
    main.resize(600, 400);
    TTForm notice(&main, 3, 100, 200);
    QCOMPARE(notice.Label1()->text(), QStringLiteral("A(z) 3 perc letelt."));
    QCOMPARE(notice.windowTitle(), QStringLiteral(" Billora_Doda"));
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer guard;  // a notice that never closes fails instead of hanging
    guard.setSingleShot(true);
    // If the notice never closes, the guard rejects it after 3 s, so exec returns Rejected and the
    // comparison fails instead of the test hanging.
    connect(&guard, &QTimer::timeout, &notice, &QDialog::reject);
    guard.start(3000);
    QCOMPARE(notice.exec(), int(QDialog::Accepted));
    // Both waits passed (coarse timers may fire a few per cent early).
    QVERIFY(elapsed.elapsed() >= 250);
  }

  void MenuCommandPopsTheDurationsUp() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    StopwatchAlone(form);
    form.show();
    form.ActionNamed(QStringLiteral("StopperMenuItem"))->trigger();
    QMenu* menu = Stopwatch(form).PopupMenu2();
    // Polls the event loop for up to 1000 ms until the popup is visible.
    QVERIFY(QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000));
    // The popup has ten actions. The one at index 7 is the 10-minute entry, whose text carries an
    // '&' accelerator and whose data is 10.
    QCOMPARE(menu->actions().size(), 10);
    QCOMPARE(menu->actions()[7]->text(), QStringLiteral("1&0 perc"));
    QCOMPARE(menu->actions()[7]->data().toInt(), 10);
    menu->hide();
  }

  // The clock stays on the menu bar's line without hiding a menu caption.
  void ClockWindowLeavesTheMenusClear() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.resize(1280, 900);
    form.show();
    // The test waits until the window is exposed, so that the geometry it reads is the geometry on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TVidd& clock = Stopwatch(form).clock_window();
    QVERIFY(clock.isVisible());
    QMenuBar* bar = form.menuBar();
    // The menu bar rectangle is mapped to global coordinates before it is compared with the
    // clock's frameGeometry.
    const QRect bar_rect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    QVERIFY(clock.frameGeometry().intersects(bar_rect));
    for (QAction* action : bar->actions()) {
      const QRect item = bar->actionGeometry(action);
      const QRect on_screen(bar->mapToGlobal(item.topLeft()), item.size());
      // On failure, the message names the caption of the menu the clock overlaps.
      QVERIFY2(!clock.frameGeometry().intersects(on_screen),
               qPrintable(action->text()));
    }
  }
};

}  // namespace billora

QTEST_MAIN(billora::StopwatchControllerTest)
#include "stopwatch_controller_test.moc"
