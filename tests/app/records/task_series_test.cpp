// A task series through the main window: the series chosen as the etalon,
// its exercises written and evaluated one by one, each result in the
// progress file and its kept copy, a failed exercise offered again,
// Kilépés, Mai munka, and progress files that are damaged or cannot be
// written.

#include "engine/records/task_series.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/measures/evaluation_command.h"
#include "app/records/fsor_form.h"
#include "app/records/task_series_commands.h"
#include "app/typing/etalon_window_control.h"
#include "app/typing/writing_aids.h"
#include "engine/records/durable_file.h"
#include "engine/records/series_record.h"
#include "engine/records/work_code.h"
#include "engine/shell/document_rules.h"
#include "tests/app/records/choice_test_support.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

using namespace choice_test;

namespace {

// Three exercises of two lines each; 1.2 has 13 + 13 + 1 = 27 keystrokes.
// Each begins with a capital: the first letter of a work is typed as one.
const char kSeries[] =
    "1. Feladatsor, az alaptart\xC3\xA1s bet\xC5\xB1i\n"
    "\n"
    "1.1\n"
    "Asdf asdf\n"
    "jkl jkl\n"
    "\n"
    "1.2\n"
    "Asdf jkl asdf\n"
    "fdsa lkj fdsa\n"
    "\n"
    "1.3\n"
    "Aaa sss\n"
    "ddd fff\n";

// What one showing of the exercise dialog looked like.
struct DialogSeen {
  // Row texts of the dialog's check list, read before any button is clicked, in list order.
  std::vector<std::string> labels;
  // One flag per row as reported by Ticked(); the tests treat a ticked row as an exercise still to
  // be done, since passing one clears its tick.
  std::vector<bool> ticked;
  std::string next;  // Label2
  // Whether the Mai munka button (BitBtn3) was enabled at this showing; it stays disabled until
  // there is work today.
  bool mai_munka = false;
  // The dialog's window title, which the tests expect to be the etalon name without its extension.
  std::string caption;
};

// Main-window station for task series: a fake clock drives the typing time, a canned prompter
// answers questions, and each showing of the exercise dialog is recorded and then closed by a
// scripted button.
class SeriesStation : public ChoiceStation {
 public:
  SeriesStation() {
    // The clock must be attached to the form so that Write can advance time between keystrokes.
    clock_.Attach(form());
    // Yes to the task series question, Ok to messages with only an Ok button, and No to any other
    // question; tests that need another answer replace this handler.
    prompter().handler = [](const RecordingPrompter::Shown& shown) {
      if (shown.text == kTaskSeriesQuestion) return Answer::kYes;
      return shown.buttons == MessageButtons::kOk ? Answer::kOk : Answer::kNo;
    };
    // Pauses are made no-ops so that the test never waits on real time.
    series().hooks().pause = [](int) {};
    // Each showing records what the dialog shows, then takes the front of the button script,
    // clicking Kilépés (BitBtn2) once the script is used up, and returns the dialog's result after
    // the click.
    series().hooks().run_dialog = [this](TFsorForm& dialog) {
      DialogSeen seen;
      for (int row = 0; row < dialog.CheckListBox1()->count(); ++row) {
        seen.labels.push_back(
            FromQString(dialog.CheckListBox1()->item(row)->text()));
      }
      seen.ticked = dialog.Ticked();
      seen.next = FromQString(dialog.Label2()->text());
      seen.mai_munka = dialog.BitBtn3()->isEnabled();
      seen.caption = FromQString(dialog.windowTitle());
      dialogs_seen.push_back(seen);
      QPushButton* button =
          buttons.empty() ? dialog.BitBtn2() : buttons.front()(dialog);
      // The script is consumed front-first, one button per showing, so its order must match the
      // order of the dialogs.
      if (!buttons.empty()) buttons.erase(buttons.begin());
      button->click();
      return dialog.result();
    };
  }

  // The form's task series commands, whose hooks are set in the constructor above.
  TaskSeriesCommands& series() { return form().task_series(); }

  // Writes the text as the etalon fs1.txt and chooses it; choosing it starts the series and shows
  // the first dialog, so buttons must be set before this call.
  std::string Start(const std::string& text = kSeries) {
    const std::string path = WriteEtalon("fs1.txt", text);
    ChooseEtalon(path);
    return path;
  }

  // The exercise on screen typed (lines joined by "\r") in half a minute
  // from its first keystroke, and evaluated.
  void Write(const char* utf8) {
    // Only the first character is typed before the clock moves, so the measured time is exactly
    // 30000 ms from the first keystroke; the rest is typed with no fake time passing.
    const QString text = QString::fromUtf8(utf8);
    typing_test::Type(form(), text.left(1).toUtf8().constData());
    clock_.Advance(30000);
    typing_test::Type(form(), text.mid(1).toUtf8().constData());
    // Evaluating records the result and shows the exercise dialog again through the run_dialog
    // hook.
    form().evaluation().JavitasClick();
  }

  // Working copy of the progress file, in the user's work folder.
  std::string WorkingFile() {
    return state().startup.layout.user_work_folder + "fs1.FSR";
  }
  // Kept copy of the progress file, in the student folder; after a record is written both copies
  // are expected to hold the same bytes.
  std::string SharedFile() {
    return state().startup.layout.student_folder + "fs1.FSR";
  }

  // Button script for the coming dialog showings, used first to last.
  std::vector<std::function<QPushButton*(TFsorForm&)>> buttons;
  // Every showing in order; index 0 is the dialog shown when the etalon is chosen, and each
  // evaluation adds one more.
  std::vector<DialogSeen> dialogs_seen;

 private:
  FakeClock clock_;
};

// Ok takes the exercise named in Label2, Exit is Kilépés, and MaiMunka shows today's work.
QPushButton* Ok(TFsorForm& dialog) { return dialog.BitBtn1(); }
QPushButton* Exit(TFsorForm& dialog) { return dialog.BitBtn2(); }
QPushButton* MaiMunka(TFsorForm& dialog) { return dialog.BitBtn3(); }

// A file that cannot be read comes back as an empty string, so a missing file compares equal to
// empty content.
std::string Bytes(const std::string& path) {
  Expected<std::string> read = ReadWholeFile(path);
  return read ? *read : std::string();
}

}  // namespace

class TaskSeriesTest : public QObject {
  Q_OBJECT

 private slots:
  // Test mode makes QStandardPaths return test locations instead of the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Script trace: Ok starts 1.1; after 1.1 Ok starts 1.2; after the failed 1.2 Ok starts 1.2
  // again; after it passes Ok starts 1.3; after 1.3 Exit leaves.
  void ATaskSeriesPassedExerciseByExercise() {
    SeriesStation station;
    // 1.1 first; then 1.2, failed, again; passed; then Kilépés at 1.3.
    station.buttons = {Ok, Ok, Ok, Ok, Exit};
    station.Start();

    const std::vector<std::string> shown = station.Shown();
    QVERIFY(!shown.empty());
    // The second message shown is the series start information.
    QCOMPARE(shown[1], std::string(kSeriesStartInformation));
    QCOMPARE(station.series().labels(),
             (std::vector<std::string>{"1.1", "1.2", "1.3"}));
    // Before any typing, only the dialog from choosing the etalon has been shown.
    QCOMPARE(station.dialogs_seen.size(), std::size_t{1});
    // Nothing done yet, so all three exercises are still ticked and 1.1 is offered first.
    QCOMPARE(station.dialogs_seen[0].ticked,
             (std::vector<bool>{true, true, true}));
    QCOMPARE(station.dialogs_seen[0].next, std::string("1.1"));
    QCOMPARE(station.dialogs_seen[0].caption, std::string("fs1"));
    QVERIFY(station.state().task_series_mode);
    QCOMPARE(station.state().exercise.code, std::string("1.1"));
    // 17 = "Asdf asdf" (9) + "jkl jkl" (7) + 1, as in the series' own comment.
    QCOMPARE(station.state().exercise.required_keystrokes, 17);
    QCOMPARE(station.state().exercise.allowed_errors, 2);
    QVERIFY(station.state().etalon_chosen);
    // The series does not arm the timed mode.
    QVERIFY(!station.state().timed_armed);
    QVERIFY(!station.form().Editor()->isReadOnly());
    QVERIFY(station.form().Editor()->toPlainText().isEmpty());
    // The series stays in EditorE for the next exercise.
    QVERIFY(station.form().EditorE()->toPlainText().contains(
        QStringLiteral("Asdf jkl asdf\nfdsa lkj fdsa")));

    station.Write("asdf asdf\rjkl jkl");
    QCOMPARE(station.dialogs_seen.size(), std::size_t{2});
    // Passing 1.1 clears its tick, and 1.2 becomes the next exercise.
    QCOMPARE(station.dialogs_seen[1].ticked,
             (std::vector<bool>{false, true, true}));
    QCOMPARE(station.dialogs_seen[1].next, std::string("1.2"));
    // Mai munka becomes enabled once a piece of today's work exists.
    QVERIFY(station.dialogs_seen[1].mai_munka);
    QCOMPARE(station.state().exercise.code, std::string("1.2"));
    QCOMPARE(station.state().exercise.required_keystrokes, 27);
    // The next exercise waits for the typing: the series came back from
    // EditorE and gave way to an empty, writable editor.
    QVERIFY(station.form().Editor()->toPlainText().isEmpty());
    QVERIFY(!station.form().Editor()->isReadOnly());
    QVERIFY(station.state().etalon_chosen);

    // Three errors where two are allowed.
    station.Write("asdx jkx asdf\rfdsa lkx fdsa");
    QCOMPARE(station.dialogs_seen.size(), std::size_t{3});
    // A failed exercise stays ticked and is offered again.
    QCOMPARE(station.dialogs_seen[2].ticked,
             (std::vector<bool>{false, true, true}));
    QCOMPARE(station.dialogs_seen[2].next, std::string("1.2"));
    QCOMPARE(station.state().exercise.code, std::string("1.2"));

    station.Write("asdf jkl asdf\rfdsa lkj fdsa");
    QCOMPARE(station.dialogs_seen.size(), std::size_t{4});
    QCOMPARE(station.dialogs_seen[3].ticked,
             (std::vector<bool>{false, false, true}));
    QCOMPARE(station.dialogs_seen[3].next, std::string("1.3"));
    QCOMPARE(station.state().exercise.code, std::string("1.3"));

    // The last exercise passes, leaving no ticks; the fifth scripted button is Exit.
    station.Write("aaa sss\rddd fff");
    QCOMPARE(station.dialogs_seen.size(), std::size_t{5});
    QCOMPARE(station.dialogs_seen[4].ticked,
             (std::vector<bool>{false, false, false}));
    // Kilépés: the last evaluation stays on screen.
    QCOMPARE(station.form().PanelText(2), std::string(kEvaluationViewMode));

    // One record per evaluation, so the failed try of 1.2 is kept along with the pass.
    const Expected<ProgressFile> working =
        ReadProgressFile(station.WorkingFile());
    QVERIFY(working.has_value());
    const std::vector<SeriesRecord>& records = working->records;
    QCOMPARE(records.size(), std::size_t{4});
    const std::vector<std::string> labels = {"1.1", "1.2", "1.2", "1.3"};
    const std::vector<bool> passed = {true, false, true, true};
    // Each count is one more than the required one (17, 27, 27, 15); speed is keystrokes per
    // minute over the half minute, e.g. 18 in 30 s gives 36.
    const std::vector<int> keystrokes = {18, 28, 28, 16};
    const std::vector<int> speeds = {36, 56, 56, 32};
    for (std::size_t n = 0; n < records.size(); ++n) {
      QCOMPARE(records[n].label, labels[n]);
      QCOMPARE(records[n].passed, passed[n]);
      QCOMPARE(records[n].keystrokes, keystrokes[n]);
      QCOMPARE(records[n].day_file, std::string("1213KA.RTF"));
      QVERIFY(records[n].end > records[n].start);
      QCOMPARE(records[n].speed, speeds[n]);
      QVERIFY(!records[n].correction_device);
    }
    QCOMPARE(records[0].required, 17);
    QCOMPARE(records[0].errors, 0);
    // Text form: label_required/keystrokes-errors=(speed)day file=start*end*N.
    QVERIFY(working->texts[0].starts_with("1.1_17/18-0=(36)1213KA.RTF="));
    QVERIFY(working->texts[0].ends_with(
        ".RTF=" + std::to_string(records[0].start) + "*" +
        std::to_string(records[0].end) + "*N"));
    // A failed record starts with a minus and carries its error count, here 3.
    QVERIFY(working->texts[1].starts_with("-1.2_27/28-3="));
    // The kept copy ends up byte for byte equal to the working copy.
    QCOMPARE(Bytes(station.SharedFile()), Bytes(station.WorkingFile()));
    // Each record leaves the kept copy younger, yet the same: no question.
    const std::vector<std::string> all = station.Shown();
    QVERIFY(std::find(all.begin(), all.end(),
                      NewerKeptCopyQuestion(
                          station.state().startup.layout.student_folder)) ==
            all.end());
  }

  // The teacher, with Kiss Anna chosen, tries exercise 1.1 out: Anna's
  // progress stays as she left it, in both copies, and 1.1 is still hers
  // to do.
  void ATeachersTryWritesNoStudentRecord() {
    SeriesStation station;
    // A passed 1.2 for Anna, written to both copies before the series starts.
    const std::string anna =
        EncodeWorkCode("1.2_27/28-0=(60)1212KA.RTF=30*40*N") + "\r\n";
    station.WriteFile(station.WorkingFile(), anna);
    station.WriteFile(station.SharedFile(), anna);
    // Teacher mode must be set before Start so that it applies to the whole series.
    station.state().teacher_mode = true;
    station.buttons = {Ok, Exit};
    station.Start();
    // Anna's record covers only 1.2, so 1.1 is offered first.
    QCOMPARE(station.state().exercise.code, std::string("1.1"));

    station.Write("asdf asdf\rjkl jkl");
    const Evaluation* evaluation =
        station.form().evaluation().last_evaluation();
    QVERIFY(evaluation != nullptr);
    // The try is still evaluated: 18 keystrokes, as for a student.
    QCOMPARE(evaluation->score.keystrokes, 18);
    QCOMPARE(station.dialogs_seen.size(), std::size_t{2});
    // 1.1 stays ticked after the teacher's pass; only Anna's 1.2 is unticked.
    QCOMPARE(station.dialogs_seen[1].ticked,
             (std::vector<bool>{true, false, true}));
    // Neither copy changes, and no day file is created.
    QCOMPARE(Bytes(station.WorkingFile()), anna);
    QCOMPARE(Bytes(station.SharedFile()), anna);
    QVERIFY(
        !std::filesystem::exists(station.state().startup.layout.daily_file));
  }

  // The series went on at another station: the kept copy holds more.
  void ANewerKeptCopyIsOfferedAndTakenOver() {
    SeriesStation station;
    const std::string first =
        EncodeWorkCode("1.1_17/18-0=(60)1212KA.RTF=10*20*N") + "\r\n";
    const std::string both =
        first + EncodeWorkCode("1.2_27/28-0=(60)1212KA.RTF=30*40*N") + "\r\n";
    station.WriteFile(station.WorkingFile(), first);
    station.WriteFile(station.SharedFile(), both);
    // The working copy is made an hour older than the kept copy so that the kept copy counts as
    // newer.
    std::filesystem::last_write_time(
        station.WorkingFile(),
        std::filesystem::last_write_time(station.SharedFile()) -
            std::chrono::hours(1));
    const std::string question =
        NewerKeptCopyQuestion(station.state().startup.layout.student_folder);
    // This question must be answered Yes; the default handler would answer No and keep the working
    // copy.
    station.prompter().handler = [&](const RecordingPrompter::Shown& shown) {
      if (shown.text == kTaskSeriesQuestion || shown.text == question) {
        return Answer::kYes;
      }
      return shown.buttons == MessageButtons::kOk ? Answer::kOk : Answer::kNo;
    };
    station.buttons = {Exit};
    station.Start();
    const std::vector<std::string> shown = station.Shown();
    QVERIFY(std::find(shown.begin(), shown.end(), question) != shown.end());
    // Taking over copies the kept file, with both records, into the working copy.
    QCOMPARE(Bytes(station.WorkingFile()), both);
    // With 1.1 and 1.2 done on the other station, only 1.3 remains ticked.
    QCOMPARE(station.dialogs_seen[0].ticked,
             (std::vector<bool>{false, false, true}));
  }

  void KilepesLeavesTheSeriesOnDisplay() {
    SeriesStation station;
    // Kilépés at the first dialog, before any exercise starts.
    station.buttons = {Exit};
    station.Start();
    QCOMPARE(station.dialogs_seen.size(), std::size_t{1});
    QVERIFY(station.form().Editor()->toPlainText().contains(
        QStringLiteral("1. Feladatsor")));
    // The series text stays in the editor, with the cursor at its start.
    QCOMPARE(station.form().Editor()->textCursor().position(), 0);
    QVERIFY(station.state().task_series_mode);
    // No exercise is chosen and no progress file is created.
    QVERIFY(station.state().exercise.code.empty());
    QVERIFY(!std::filesystem::exists(station.WorkingFile()));
  }

  void MaiMunkaShowsTodaysWork() {
    SeriesStation station;
    // A student name is set so that the day's work has a student.
    station.state().student_name = "Kiss Anna";
    station.buttons = {Ok, MaiMunka};
    station.Start();
    // Before any work today there is nothing to summarise.
    QVERIFY(!station.dialogs_seen[0].mai_munka);
    // After 1.1 the second scripted button clicks Mai munka, which is now enabled.
    station.Write("asdf asdf\rjkl jkl");
    QVERIFY(station.dialogs_seen[1].mai_munka);
    // The status panel and the editor switch to today's work.
    QCOMPARE(station.form().PanelText(2), std::string("Mai munka"));
    QVERIFY(station.form().Editor()->toPlainText().contains(
        QString::fromUtf8("mai munkája")));
  }

  // Records are only added: a line that cannot be decoded, a fragment
  // without its line end and a foreign record all stay as they were.
  void ADamagedProgressFileLosesNothing() {
    SeriesStation station;
    const std::string old_bytes =
        "\x01\xFFzz garbage line\r\n" +
        EncodeWorkCode("1.1_17/17-0=(60)1212KA.RTF=10*20*N") + "\r\n" +
        "x\r\n" + EncodeWorkCode("-1.3_15/3-");
    station.WriteFile(station.WorkingFile(), old_bytes);
    station.WriteFile(station.SharedFile(), old_bytes);
    station.buttons = {Ok, Exit};
    station.Start();
    // The damaged lines are skipped; the decoded 1.1 record unticks 1.1, and the failed 1.3 leaves
    // it ticked.
    QCOMPARE(station.dialogs_seen[0].ticked,
             (std::vector<bool>{false, true, true}));
    QCOMPARE(station.dialogs_seen[0].next, std::string("1.2"));
    QCOMPARE(station.state().exercise.code, std::string("1.2"));

    station.Write("asdf jkl asdf\rfdsa lkj fdsa");
    const std::string now = Bytes(station.WorkingFile());
    // The old bytes stay as a prefix; a line end is added to close the unterminated fragment
    // before the new record.
    QVERIFY(now.starts_with(old_bytes + "\r\n"));
    QCOMPARE(Bytes(station.SharedFile()), now);
    const Expected<ProgressFile> read = ReadProgressFile(station.WorkingFile());
    // The new record is the last decoded one and marks 1.2 as passed.
    QCOMPARE(read->records.back().label, std::string("1.2"));
    QVERIFY(read->records.back().passed);
    QCOMPARE(station.dialogs_seen[1].ticked,
             (std::vector<bool>{false, false, true}));
  }

  void AProgressFileThatCannotBeWrittenKeepsTheEvaluation() {
    SeriesStation station;
    // A folder where the progress file should be: neither read nor written.
    std::filesystem::create_directories(station.WorkingFile());
    station.buttons = {Ok, Exit};
    station.Start();
    station.Write("asdf asdf\rjkl jkl");
    // The evaluation stays on screen even though the record was lost.
    QCOMPARE(station.form().PanelText(2), std::string(kEvaluationViewMode));
    const std::vector<std::string> shown = station.Shown();
    // The failure message names the user's work folder.
    QVERIFY(std::find(shown.begin(), shown.end(),
                      SeriesSaveFailedMessage(
                          station.state().startup.layout.user_work_folder)) !=
            shown.end());
    // With the working copy not written, no kept copy is created either.
    QVERIFY(!std::filesystem::exists(station.SharedFile()));
    // The dialog is still shown after the failure, so the series goes on.
    QCOMPARE(station.dialogs_seen.size(), std::size_t{2});
  }

  void AKeptCopyThatCannotBeWrittenLeavesTheRecordInTheWorkingCopy() {
    SeriesStation station;
    // The student folder is gone, a file of its name in its place.
    const std::string folder = station.state().startup.layout.student_folder;
    std::filesystem::remove_all(folder);
    // The folder path ends with a separator, so dropping its last character gives the folder's own
    // name, now a plain file.
    station.WriteFile(folder.substr(0, folder.size() - 1), "x");
    station.buttons = {Ok, Exit};
    station.Start();
    station.Write("asdf asdf\rjkl jkl");
    const std::vector<std::string> shown = station.Shown();
    // Once for the day's file, once for the progress file.
    QCOMPARE(
        std::count(shown.begin(), shown.end(), SeriesSaveFailedMessage(folder)),
        2);
    const Expected<ProgressFile> working =
        ReadProgressFile(station.WorkingFile());
    QVERIFY(working.has_value());
    // The working copy still gets the record even though the kept copy could not be written.
    QCOMPARE(working->records.size(), std::size_t{1});
    QVERIFY(working->records[0].passed);
    // 1.1 counts as done, since its record is in the working copy.
    QCOMPARE(station.dialogs_seen[1].ticked,
             (std::vector<bool>{false, true, true}));
  }

  // The exercise is copied from the etalon window: switched off, it is
  // offered; Yes shows the exercise there, named by its label.
  void TheEtalonWindowIsOfferedForTheExercise() {
    SeriesStation station;
    QAction* tabla = station.form().ActionNamed(QStringLiteral("TablaAuto"));
    // With TablaAuto switched off, choosing an exercise asks whether to turn the window on.
    tabla->setChecked(false);
    // Yes to both the series question and the etalon window question.
    station.prompter().handler = [](const RecordingPrompter::Shown& shown) {
      if (shown.text == kTaskSeriesQuestion ||
          shown.text == kTablaAutoQuestion) {
        return Answer::kYes;
      }
      return shown.buttons == MessageButtons::kOk ? Answer::kOk : Answer::kNo;
    };
    station.buttons = {Ok};
    station.Start();
    const std::vector<std::string> shown = station.Shown();
    QVERIFY(std::find(shown.begin(), shown.end(), kTablaAutoQuestion) !=
            shown.end());
    // Answering Yes turns TablaAuto back on.
    QVERIFY(tabla->isChecked());
    EtalonWindowControl& window = station.form().aids().etalon_window();
    QVERIFY(station.state().etalon_window_shown);
    // The caption names the series and the exercise label.
    QVERIFY(window.display().caption.find("fs1, Gyakorlat: 1.1") !=
            std::string::npos);
  }

  void TheKeptCopyComesBackWhenTheWorkingCopyIsMissing() {
    SeriesStation station;
    const std::string kept =
        EncodeWorkCode("1.1_17/17-0=(60)1212KA.RTF=10*20*N") + "\r\n";
    // Only the kept copy exists; the working copy is missing.
    station.WriteFile(station.SharedFile(), kept);
    station.buttons = {Exit};
    station.Start();
    // The working copy is recreated byte for byte from the kept copy.
    QCOMPARE(Bytes(station.WorkingFile()), kept);
    const std::vector<std::string> shown = station.Shown();
    // The restore is reported with the file name and the student folder.
    QVERIFY(std::find(shown.begin(), shown.end(),
                      ProgressRestoredMessage(
                          "fs1.FSR",
                          station.state().startup.layout.student_folder)) !=
            shown.end());
    // The restored 1.1 record unticks 1.1 before any typing.
    QCOMPARE(station.dialogs_seen[0].ticked,
             (std::vector<bool>{false, true, true}));
  }

  // The last line of an exercise is typed without Enter: a one-line
  // exercise is evaluable from its first keystroke, through the menu item.
  void AOneLineExerciseIsEvaluableWithoutEnter() {
    SeriesStation station;
    station.buttons = {Ok, Exit};
    station.Start(
        "1. Feladatsor\n"
        "\n"
        "1.1\n"
        "Asdf jkl\n");
    // For this one-line exercise ("Asdf jkl" plus one), only one error is allowed.
    QCOMPARE(station.state().exercise.allowed_errors, 1);
    QAction* evaluate =
        station.form().ActionNamed(QStringLiteral("JavtsMenuItem"));
    typing_test::Type(station.form(), "asdf jk");
    // Evaluation is already enabled before the line is finished, with no Enter.
    QVERIFY(evaluate->isEnabled());
    typing_test::Type(station.form(), "l");
    // The menu item is triggered here instead of calling JavitasClick.
    evaluate->trigger();
    QCOMPARE(station.dialogs_seen.size(), std::size_t{2});
    // A single exercise, passed, leaves a single unticked row.
    QCOMPARE(station.dialogs_seen[1].ticked, (std::vector<bool>{false}));
  }

  void OnlyTheFirstTwentyExercisesAreOffered() {
    SeriesStation station;
    std::string text = "Feladatsor\n";
    // 25 exercises labelled 2.1 to 2.25, each a single line.
    for (int n = 1; n <= 25; ++n) {
      text += "\n2." + std::to_string(n) + "\nasdf jkl\n";
    }
    station.buttons = {Exit};
    station.Start(text);
    // Only the first 20 are listed, so the last label offered is 2.20.
    QCOMPARE(station.dialogs_seen[0].labels.size(), std::size_t{20});
    QCOMPARE(station.dialogs_seen[0].labels.back(), std::string("2.20"));
  }
};

}  // namespace billora

// Builds the Qt test application and runs each private slot of the test class.
QTEST_MAIN(billora::TaskSeriesTest)
#include "task_series_test.moc"
