/*
 * Checks what closing the main form does: the save question first, then the shutdown hooks, the
 * quit request and the removal of temporary files. Each test builds a document_test::Window, which
 * holds the form, the document commands, the program state and a prompter whose answers are queued
 * in advance. The tests rely on an unanswered question counting as Cancel, so a test that queues
 * nothing is a test of refusal. Closing must either leave everything running or run every shutdown
 * step. A timed competition work is evaluated before the closing flag is set.
 */
#include "app/shell/closing.h"

#include <QAction>
#include <QTest>
#include <QTextEdit>
#include <filesystem>

#include "app/shell/clock_watch.h"
#include "tests/app/shell/document_test_support.h"

namespace billora {

using document_test::Cp;
using document_test::ShownTexts;
using document_test::Window;
using document_test::WriteBytes;

class ClosingTest : public QObject {
  Q_OBJECT

 private slots:
  // A named, modified document makes close() ask; Cancel must leave the form shown, the closing
  // flag clear, no quit requested, the clock running and the typed text as it was.
  void CancelToTheSaveQuestionKeepsTheProgramRunning() {
    Window window;
    window.form().show();
    window.commands().ShowDocumentTitle(window.Path("level.rtf"));
    window.PutText("Nem mentett");

    QVERIFY(!window.form().close());  // Cancel

    QVERIFY(window.form().isVisible());
    // The question is the path in quotes, led by a CR LF, followed by the fixed question text.
    QCOMPARE(
        ShownTexts(window.prompter()),
        std::vector<std::string>{"\r\n\"" + window.Path("level.rtf") + "\"" +
                                 Cp(" dokumentum megváltozott, menti?")});
    QVERIFY(!window.state().closing);
    QCOMPARE(window.quits(), 0);
    // The clock watch timer still running shows that no shutdown step ran before the answer was
    // known.
    QVERIFY(window.commands().clock_watch().timer().isActive());
    QCOMPARE(window.EditorUtf8(), std::string("Nem mentett"));
  }

  void CancelledSaveKeepsTheProgramRunning() {
    Window window;
    window.form().show();
    window.PutText("Nem mentett");
    // Yes leads to the save dialog, and with no path queued that dialog is cancelled, so the close
    // is refused just as for a Cancel answer.
    window.prompter().Queue(Answer::kYes);  // then the save dialog is cancelled
    QVERIFY(!window.form().close());
    QVERIFY(!window.state().closing);
  }

  // Each shutdown hook is replaced by a counter, so the test can prove it runs exactly once on a
  // real close.
  void ClosingShutsDown() {
    Window window;
    int stopped = 0;
    int released = 0;
    int lists = 0;
    window.commands().hooks().stop_timers = [&] { ++stopped; };
    window.commands().hooks().release_clipboard = [&] { ++released; };
    window.commands().hooks().release_lists = [&] { ++lists; };
    window.form().show();
    window.PutText("Eldobható");
    // No discards the typed text, so nothing stops the close.
    window.prompter().Queue(Answer::kNo);

    // Triggering the menu action rather than calling close() covers the exit command's path to the
    // same shutdown.
    window.form().ActionNamed("FileExit")->trigger();

    QVERIFY(!window.form().isVisible());
    QVERIFY(window.state().closing);
    QCOMPARE(stopped, 1);
    QCOMPARE(released, 1);
    QCOMPARE(lists, 1);
    QCOMPARE(window.quits(), 1);
    // The clock watch timer is stopped as part of the shutdown.
    QVERIFY(!window.commands().clock_watch().timer().isActive());
  }

  // With an online text, closing removes the working copies named from the monogram and the
  // evaluation copy count, without asking to save.
  void OnlineTextLeavesNoTemporaryFiles() {
    Window window;
    DocumentEnvironment& environment = window.commands().environment();
    std::filesystem::create_directories(window.Path("work"));
    std::filesystem::create_directories(window.Path("shared"));
    environment.user_work_folder = window.Path("work/");
    environment.monogram = "KA";
    environment.daily_file = window.Path("work/0315KA.RTF");
    environment.shared_daily_file = window.Path("shared/0315KA.RTF");
    environment.work_text_file = window.Path("Temp.txt");
    // Only evaluation copies numbered up to this count are removed, here the _1 copy in both the
    // work and the shared folder.
    window.state().evaluation_copy_count = 1;
    window.state().online_text = true;
    // Every path here is expected to be gone after the close, including the work file and the Temp
    // files of other extensions beside the work text file.
    const std::vector<std::string> temporaries = {
        window.Path("work/KA_1.rtf"),  environment.daily_file,
        environment.shared_daily_file, window.Path("shared/KA_1.rtf"),
        environment.work_file,         window.Path("Temp.dat"),
        window.Path("Temp.dt"),        window.Path("Temp.bak"),
        environment.work_text_file};
    for (const std::string& path : temporaries) WriteBytes(path, "x");
    // The _2 copy is beyond the evaluation copy count of 1, so it must survive the cleanup.
    const std::string kept = window.Path("shared/KA_2.rtf");
    WriteBytes(kept, "x");
    window.form().show();
    window.PutText("Letöltött szöveg");

    QVERIFY(window.form().close());

    // An online text is never offered for saving, even though text was typed into it.
    QVERIFY(window.prompter().shown().empty());  // nothing to save
    for (const std::string& path : temporaries) {
      QVERIFY2(!std::filesystem::exists(path), path.c_str());
    }
    QVERIFY(std::filesystem::exists(kept));
  }

  // Rows: a competition with the stopwatch running is evaluated once and marked "B"; practice with
  // the stopwatch running is marked "B" but not evaluated; a stopped stopwatch gives neither.
  void ClosingATimedCompetitionWorkEvaluatesItFirst_data() {
    QTest::addColumn<bool>("competition");
    QTest::addColumn<bool>("timing");
    QTest::addColumn<int>("evaluations");
    QTest::addColumn<QString>("marks");
    QTest::newRow("competition") << true << true << 1 << "B";
    QTest::newRow("practice") << false << true << 0 << "B";
    QTest::newRow("stopwatch not running") << true << false << 0 << "";
  }

  void ClosingATimedCompetitionWorkEvaluatesItFirst() {
    QFETCH(bool, competition);
    QFETCH(bool, timing);
    QFETCH(int, evaluations);
    QFETCH(QString, marks);
    Window window;
    ProgramState& state = window.state();
    state.competition_mode = competition;
    state.timing_running = timing;
    state.etalon_chosen = true;
    state.online_text = true;
    window.commands().environment().idle_end_mode = true;
    int evaluated = 0;
    window.commands().hooks().start_evaluation = [&] {
      ++evaluated;
      // Checking the flag inside the hook proves the evaluation starts while the program is not
      // yet marked as closing.
      QVERIFY(!window.state().closing);  // the evaluation runs before the close
    };
    window.form().show();
    window.PutText("Versenymunka");

    QVERIFY(window.form().close());

    QCOMPARE(evaluated, evaluations);
    // The "B" mark depends only on the stopwatch running, not on competition mode.
    QCOMPARE(ToQString(state.irregularity_marks), marks);
  }
};

}  // namespace billora

QTEST_MAIN(billora::ClosingTest)
#include "closing_test.moc"
