// The recovery copy: a program killed while a student types leaves the work
// behind, and the next start hands it back. The killing is real: the test
// starts itself as a child, types into it, and kills it with SIGKILL.

#include <signal.h>

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/shell/document_dialogs.h"
#include "app/shell/users_form.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/time_up_form.h"
#include "app/typing/writing_aids.h"
#include "app/window/recovery_keeper.h"
#include "app/window/startup.h"
#include "engine/records/recovery_copy.h"
#include "engine/shell/config_files.h"
#include "engine/shell/password_hash.h"
#include "engine/shell/station_setup.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/lines.h"
#include "engine/typing/stopwatch.h"
#include "tests/app/records/choice_test_support.h"
#include "tests/app/typing/typing_test_support.h"
#include "tests/app/window/startup_support.h"

namespace billora {

using startup_test::Cp;
using startup_test::Machine;

namespace {

constexpr char kChildFlag[] = "--typing-child";
constexpr char kEtalon[] = "Alma\r\n\r\n*Az alma piros, a korte sarga.\r\n";

// The recovery copy somewhere under `root`; empty when there is none.
std::string FindCopy(const std::string& root) {
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().filename() == kRecoveryFileName)
      return entry.path().string();
  }
  return {};
}

// A classroom station whose class list has two students; `name` and
// `monogram` identify at start.
void MakeClassroom(Machine& machine, const QString& name,
                   const QString& monogram) {
  const StationSetup station{true, SaltedPasswordHash("titok")};
  startup_test::WriteFile(machine.Program() + kSetupFileName,
                          JoinCrLf(WithStationSetup({}, station)) + "\r\n");
  startup_test::WriteFile(machine.Program() + "Nevsor.txt",
                          "-9.A-\r\nKis Anna, KA\r\nVas Ida, VI\r\n");
  machine.options.run_users = [name, monogram](TUsersForm& users) {
    users.UsersCBox()->setCurrentText(name);
    users.MNCBox()->setCurrentText(monogram);
    users.OkClick();
    return users.result();
  };
}
// The program dies with its recovery copy and the copy's information file
// on disk, as they were (a normal end would remove them).
void CrashWithCopy(Machine& machine, const std::string& copy) {
  const std::string info = WithExtension(copy, kRecoveryInfoExtension);
  std::filesystem::copy_file(copy, copy + ".kept");
  std::filesystem::copy_file(info, info + ".kept");
  machine.form.reset();
  std::filesystem::rename(copy + ".kept", copy);
  std::filesystem::rename(info + ".kept", info);
}

// The contestant was told in one line that her competition work was lost,
// and that was all.
bool ToldCompetitionWorkLost(const ScriptedPrompter& prompter) {
  if (prompter.shown().size() != 1) return false;
  const auto& shown = prompter.shown().front();
  std::string line = shown.text;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
    line.pop_back();
  while (!line.empty() && (line.front() == '\r' || line.front() == '\n'))
    line.erase(0, 1);
  return shown.kind == MessageKind::kWarning &&
         line.find("versenymunka") != std::string::npos &&
         line.find_first_of("\r\n") == std::string::npos;
}

// Kis Anna's classroom station with `clock` as its clock from the start, and
// the etalon file ETALON/alma.txt.
std::string ClassroomOnClock(Machine& machine, choice_test::FakeClock& clock) {
  MakeClassroom(machine, QStringLiteral("Kis Anna"), QStringLiteral("KA"));
  machine.on_window = [&clock](TMainForm& form) { clock.Attach(form); };
  const std::string etalon = machine.Program() + "ETALON/alma.txt";
  startup_test::WriteFile(etalon, kEtalon);
  return etalon;
}

constexpr char kTyped[] = "alma korte szilva";

// The child: starts in `root`, types, waits for the copy, says so, and
// lives until it is killed.
int RunChild(const std::string& root) {
  Machine machine(root);
  if (!machine.Start()) return 2;
  QTextEdit* editor = machine.form->Editor();
  machine.form->show();
  editor->setFocus();
  QTest::keyClicks(editor, QString::fromLatin1(kTyped));
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::keyClicks(editor, QStringLiteral("dio"));
  // The Enter asked for a copy; the rest comes with the timer.
  QTest::qWait(RecoveryKeeper::kIntervalMs + 500);
  machine.startup->recovery()->Flush();
  std::printf("COPY-WRITTEN\n");
  std::fflush(stdout);
  for (;;) QTest::qWait(1000);
}

}  // namespace

class RecoveryTest : public QObject {
  Q_OBJECT

 private slots:
  void AKilledProgramsWorkComesBack() {
    Machine first;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildFlag),
                 QString::fromStdString(first.Root())});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT(
        (said += child.readAllStandardOutput()).contains("COPY-WRITTEN") ||
            child.state() == QProcess::NotRunning,
        30000);
    QVERIFY2(child.state() == QProcess::Running,
             child.readAllStandardError().constData());
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    const std::string copy = FindCopy(first.Temp());
    QVERIFY(!copy.empty());

    // The next start: the dead copy's lock is taken over, the work offered.
    first.prompter.Queue(Answer::kYes);
    QVERIFY(first.Start());
    QCOMPARE(first.prompter.shown().front().kind, MessageKind::kConfirmation);
    QVERIFY(first.prompter.shown().front().text.find("Visszat\xF6lti") !=
            std::string::npos);
    QCOMPARE(first.form->Editor()->toPlainText(),
             QStringLiteral("Alma korte szilva\ndio"));
    QVERIFY(first.form->Editor()->document()->isModified());
    // A normal end takes the copy away.
    first.form.reset();
    QVERIFY(!std::filesystem::exists(copy));
  }

  // Earlier builds kept the copy in the temporary folder: it is still
  // offered, and moves to the student's working folder.
  void ACopyLeftInTheTemporaryFolderIsOffered() {
    Machine machine;
    std::filesystem::create_directories(machine.Temp());
    const std::string old_copy = RecoveryFilePath(machine.Temp());
    QVERIFY(WriteRecoveryCopy(old_copy, "{\\rtf1\\ansi regi munka\\par}",
                              {false, "t"})
                .ok());
    machine.prompter.Queue(Answer::kYes);
    QVERIFY(machine.Start());
    QCOMPARE(int(machine.prompter.shown().size()), 1);
    QCOMPARE(machine.form->Editor()->toPlainText(),
             QStringLiteral("regi munka"));
    QVERIFY(!ReadRecoveryCopy(old_copy));
    QVERIFY(ReadRecoveryCopy(machine.startup->recovery()->path()));
  }

  void NoKeepsNothingAndACompetitionWorkIsNotOffered() {
    const std::string rtf = "{\\rtf1\\ansi munka\\par}";
    // The student's working folder, as a first start makes it.
    Machine learn;
    QVERIFY(learn.Start());
    const std::string copy = learn.startup->recovery()->path();
    learn.form.reset();
    Machine machine(learn.Root());
    QVERIFY(WriteRecoveryCopy(copy, rtf, {true, "t"}).ok());
    QVERIFY(machine.Start());
    QVERIFY(ToldCompetitionWorkLost(machine.prompter));
    QVERIFY(machine.form->Editor()->toPlainText().isEmpty());
    // Told once: the next start says nothing more.
    QVERIFY(!std::filesystem::exists(copy));
    machine.form.reset();

    Machine again(machine.Root());
    QVERIFY(WriteRecoveryCopy(copy, rtf, {false, "t"}).ok());
    again.prompter.Queue(Answer::kNo);
    QVERIFY(again.Start());
    QCOMPARE(int(again.prompter.shown().size()), 1);
    QVERIFY(again.form->Editor()->toPlainText().isEmpty());
    QVERIFY(!std::filesystem::exists(copy));
  }

  // A competition work the keeper kept is tagged as one, and after a crash
  // it is not offered back: a contestant does not write twice.
  void TheKeeperTagsACompetitionWorkThatIsNotOfferedBack() {
    Machine anna;
    MakeClassroom(anna, QStringLiteral("Kis Anna"), QStringLiteral("KA"));
    QVERIFY(anna.Start());
    ScriptedDocumentDialogs dialogs;
    anna.form->documents().SetDialogs(&dialogs);
    const std::string etalon = anna.Program() + "ETALON/alma.txt";
    startup_test::WriteFile(etalon, kEtalon);
    dialogs.QueueOpen(OpenDialogChoice{etalon, false});
    anna.prompter.Queue(Answer::kYes);
    anna.prompter.Queue(Answer::kNo);
    anna.form->choices().EtlKijelolClick();
    anna.form->state().competition_mode = true;
    typing_test::Type(*anna.form, "Az alma piros");
    RecoveryKeeper& keeper = *anna.startup->recovery();
    keeper.Keep();
    keeper.Flush();
    const std::string copy = keeper.path();
    const std::optional<RecoveredWork> kept = ReadRecoveryCopy(copy);
    QVERIFY(kept);
    QVERIFY(kept->info.competition);
    CrashWithCopy(anna, copy);

    Machine again(anna.Root());
    MakeClassroom(again, QStringLiteral("Kis Anna"), QStringLiteral("KA"));
    QVERIFY(again.Start());
    QVERIFY(ToldCompetitionWorkLost(again.prompter));
    QVERIFY(again.form->Editor()->toPlainText().isEmpty());
  }

  // Anna writes "Az alma piros, a korte sarga." once straight through and
  // once with the program killed after "korte ": the work brought back is
  // finished with the same figures. Its next letter is not taken for the
  // first of a work (no capital, no extra keystroke), its counters go on,
  // and the 20 s of the restart are not writing time.
  void AFinishedRecoveredWorkHasTheFiguresOfAnUninterruptedOne() {
    auto choose_etalon = [](Machine& machine, const std::string& etalon,
                            ScriptedDocumentDialogs& dialogs) {
      machine.form->documents().SetDialogs(&dialogs);
      dialogs.QueueOpen(OpenDialogChoice{etalon, false});
      machine.prompter.Queue(Answer::kYes);  // written here
      machine.prompter.Queue(Answer::kNo);   // not against the clock
      machine.form->choices().EtlKijelolClick();
    };
    ScriptedDocumentDialogs dialogs;

    choice_test::FakeClock straight_clock;
    Machine straight;
    const std::string etalon = ClassroomOnClock(straight, straight_clock);
    QVERIFY(straight.Start());
    choose_etalon(straight, etalon, dialogs);
    typing_test::Type(*straight.form, "az alma piros, a");
    straight_clock.Advance(30000);
    typing_test::Type(*straight.form, " korte ");
    typing_test::Type(*straight.form, "sa");
    const std::string counters = straight.form->PanelText(3);
    straight_clock.Advance(30000);
    typing_test::Type(*straight.form, "rga.");
    typing_test::Enter(*straight.form);
    straight.form->ActionNamed(QStringLiteral("JavtsMenuItem"))->trigger();
    const Evaluation* expected = straight.form->evaluation().last_evaluation();
    QVERIFY(expected != nullptr);
    QCOMPARE(expected->tables.total_errors, 0);

    choice_test::FakeClock clock;
    Machine anna;
    ClassroomOnClock(anna, clock);
    QVERIFY(anna.Start());
    choose_etalon(anna, etalon, dialogs);
    typing_test::Type(*anna.form, "az alma piros, a");
    clock.Advance(30000);
    typing_test::Type(*anna.form, " korte ");
    const int keystrokes = anna.form->state().current_keystrokes;
    RecoveryKeeper& keeper = *anna.startup->recovery();
    keeper.Keep();
    keeper.Flush();
    const std::string copy = keeper.path();
    CrashWithCopy(anna, copy);

    Machine again(anna.Root());
    ClassroomOnClock(again, clock);
    again.prompter.Queue(Answer::kYes);
    QVERIFY(again.Start());
    TMainForm& form = *again.form;
    QCOMPARE(form.Editor()->toPlainText(),
             QStringLiteral("Az alma piros, a korte "));
    QCOMPARE(form.state().current_keystrokes, keystrokes);
    QVERIFY(!form.state().timing_running);
    clock.Advance(20000);  // the restart's dialogs
    typing_test::Type(form, "sa");
    QCOMPARE(form.Editor()->toPlainText(),
             QStringLiteral("Az alma piros, a korte sa"));
    QCOMPARE(form.PanelText(3), counters);
    clock.Advance(30000);
    typing_test::Type(form, "rga.");
    typing_test::Enter(form);
    QVERIFY(form.ActionNamed(QStringLiteral("JavtsMenuItem"))->isEnabled());
    form.ActionNamed(QStringLiteral("JavtsMenuItem"))->trigger();
    const Evaluation* evaluation = form.evaluation().last_evaluation();
    QVERIFY(evaluation != nullptr);
    QCOMPARE(form.state().elapsed_ms, qint64(60000));
    QCOMPARE(evaluation->score.keystrokes, expected->score.keystrokes);
    QCOMPARE(evaluation->tables.total_errors, expected->tables.total_errors);
    QCOMPARE(evaluation->score.net_keystrokes, expected->score.net_keystrokes);
    QCOMPARE(evaluation->score.keystrokes_per_minute,
             expected->score.keystrokes_per_minute);
    QCOMPARE(choice_test::GradeShown(evaluation->score),
             choice_test::GradeShown(expected->score));
  }

  // Kis Anna types half of an etalon at a classroom station and the program
  // dies. Vas Ida starts next: Anna's work is not hers and stays. Anna starts
  // again: her work comes back with its etalon and its writing time, and is
  // evaluated as billora-eval evaluates it.
  void ARecoveredWorkIsFinishedAgainstItsEtalon() {
    Machine anna;
    MakeClassroom(anna, QStringLiteral("Kis Anna"), QStringLiteral("KA"));
    QVERIFY(anna.Start());
    ScriptedDocumentDialogs dialogs;
    anna.form->documents().SetDialogs(&dialogs);
    choice_test::FakeClock clock;
    clock.Attach(*anna.form);
    const std::string etalon = anna.Program() + "ETALON/alma.txt";
    startup_test::WriteFile(etalon, kEtalon);
    dialogs.QueueOpen(OpenDialogChoice{etalon, false});
    anna.prompter.Queue(Answer::kYes);  // written here
    anna.prompter.Queue(Answer::kNo);   // not against the clock
    anna.form->choices().EtlKijelolClick();
    QVERIFY(anna.form->state().etalon_chosen);
    typing_test::Type(*anna.form, "Az alma piros, a");
    clock.Advance(90000);
    typing_test::Type(*anna.form, " korte");
    QCOMPARE(anna.form->state().elapsed_ms, qint64(90000));
    RecoveryKeeper& keeper = *anna.startup->recovery();
    keeper.Keep();
    keeper.Flush();
    const std::string copy = keeper.path();
    QVERIFY(copy.find("/KisAnna/") != std::string::npos);
    CrashWithCopy(anna, copy);

    {
      Machine ida(anna.Root());
      MakeClassroom(ida, QStringLiteral("Vas Ida"), QStringLiteral("VI"));
      QVERIFY(ida.Start());
      QVERIFY(ida.prompter.shown().empty());
      QVERIFY(ida.form->Editor()->toPlainText().isEmpty());
      QVERIFY(ida.startup->recovery()->path() != copy);
    }
    QVERIFY(std::filesystem::exists(copy));

    Machine again(anna.Root());
    MakeClassroom(again, QStringLiteral("Kis Anna"), QStringLiteral("KA"));
    again.prompter.Queue(Answer::kYes);
    QVERIFY(again.Start());
    const std::string offer = again.prompter.shown().front().text;
    QVERIFY(offer.find("Tanul\xF3: Kis Anna   Oszt\xE1ly: 9.A") !=
            std::string::npos);
    QVERIFY(offer.find("Etalon: alma.txt") != std::string::npos);
    TMainForm& form = *again.form;
    QCOMPARE(form.Editor()->toPlainText(),
             QStringLiteral("Az alma piros, a korte"));
    QVERIFY(form.state().etalon_chosen);
    QCOMPARE(form.state().last_etalon_path, etalon);
    // The live spelling check knows the etalon's words again.
    const std::vector<std::string>& words = form.state().etalon_words;
    QVERIFY(std::find(words.begin(), words.end(), "piros") != words.end());
    QCOMPARE(form.state().elapsed_ms, qint64(90000));
    QCOMPARE(form.state().title_name, Cp("Kis Anna   9.A"));

    form.ActionNamed(QStringLiteral("JavtsMenuItem"))->trigger();
    const Evaluation* evaluation = form.evaluation().last_evaluation();
    QVERIFY(evaluation != nullptr);
    QCOMPARE(evaluation->score.keystrokes, 23);
    QCOMPARE(evaluation->score.keystrokes_per_minute, 15);
    QVERIFY(!form.evaluation().shown()->correction_device);
    QStringList options{QStringLiteral("--minutes"), QStringLiteral("1.5"),
                        QStringLiteral("--no-device")};
    if (evaluation->tables.enter_use) options << QStringLiteral("--enter-use");
    const QJsonObject tool = choice_test::RunEval(
        form.state().startup.layout.work_file, etalon, options);
    QVERIFY(!tool.isEmpty());
    QCOMPARE(evaluation->score.keystrokes, tool["keystrokes"].toInt());
    QCOMPARE(evaluation->tables.total_errors, tool["errors"].toInt());
    QCOMPARE(evaluation->score.net_keystrokes, tool["net_keystrokes"].toInt());
    QCOMPARE(evaluation->score.keystrokes_per_minute,
             tool["keystrokes_per_minute"].toInt());
    QCOMPARE(choice_test::GradeShown(evaluation->score),
             tool["grade"].toString());
  }

  // A timed work comes back with its stopwatch: the clock stands through
  // the restart, goes on from the time already written at the next
  // keystroke and ends the work at its own length.
  void ATimedWorkGoesOnAgainstItsClock() {
    Machine learn;
    QVERIFY(learn.Start());
    const std::string copy = learn.startup->recovery()->path();
    learn.form.reset();
    const std::string etalon = learn.Program() + "ETALON/alma.txt";
    startup_test::WriteFile(etalon, kEtalon);
    RecoveryInfo info{false, "2026.12.13. 09:20:00"};
    info.etalon_path = etalon;
    info.timed = true;
    info.elapsed_ms = 59000;
    info.time_limit_minutes = 1;
    QVERIFY(WriteRecoveryCopy(
                copy, "{\\rtf1\\ansi Az alma piros, a korte\\par}", info)
                .ok());

    choice_test::FakeClock clock;
    Machine machine(learn.Root());
    machine.on_window = [&clock](TMainForm& form) { clock.Attach(form); };
    machine.prompter.Queue(Answer::kYes);
    QVERIFY(machine.Start());
    TMainForm& form = *machine.form;
    StopwatchController& stopwatch = form.aids().stopwatch();
    QCOMPARE(LimitMinutes(stopwatch.state().time_limit_days), 1);
    QVERIFY(form.state().timed_armed);
    int notices = 0;
    stopwatch.show_notice = [&notices](TTForm&) { ++notices; };
    // The restart takes its time: the clock does not run meanwhile.
    clock.Advance(30000);
    stopwatch.OnTimerLabel();
    QCOMPARE(notices, 0);
    QVERIFY(!form.state().timing_running);

    typing_test::Type(form, " sarga.");
    QVERIFY(form.state().timing_running);
    QCOMPARE(form.state().elapsed_ms, qint64(59000));
    clock.Advance(999);
    stopwatch.OnTimerLabel();
    QCOMPARE(notices, 0);
    clock.Advance(1);
    stopwatch.OnTimerLabel();
    QCOMPARE(notices, 1);
    const Evaluation* evaluation = form.evaluation().last_evaluation();
    QVERIFY(evaluation != nullptr);
    QCOMPARE(evaluation->score.keystrokes, 30);
    // Ended at the minute of writing, not a minute after the recovery.
    QCOMPARE(form.state().elapsed_ms, qint64(60000));
    QCOMPARE(evaluation->score.keystrokes_per_minute, 30);
  }

  // A folder every student shares (their own could not be made): Anna's copy
  // waits there for her while Ida's goes beside it under her monogram.
  void ASharedFolderKeepsEachStudentsCopy() {
    Machine machine;
    QVERIFY(machine.Start());
    TMainForm& form = *machine.form;
    const std::string folder = machine.Temp();
    const std::string shared = RecoveryFilePath(folder);
    RecoveryInfo anna{false, "t"};
    anna.student_name = "Kis Anna";
    anna.student_class = "9.A";
    const std::string rtf = "{\\rtf1\\ansi Anna munk\\'e1ja\\par}";
    QVERIFY(WriteRecoveryCopy(shared, rtf, anna).ok());

    StudentIdentity& student = form.state().startup.identity;
    student.student_name = "Vas Ida";
    student.student_class = "9.A";
    student.monogram = "VI";
    {
      RecoveryKeeper ida(form, shared);
      QVERIFY(!ida.OfferRecoveredWork());
      QVERIFY(machine.prompter.shown().empty());
      QCOMPARE(ida.path(), OwnRecoveryFilePath(folder, "VI"));
      form.Editor()->setPlainText(QStringLiteral("Ida sora"));
      form.Editor()->document()->setModified(true);
      ida.Keep();
      ida.Flush();
      QVERIFY(std::filesystem::exists(ida.path()));
      QCOMPARE(ReadRecoveryCopy(shared)->rtf, rtf);
    }
    QCOMPARE(ReadRecoveryCopy(shared)->rtf, rtf);

    student.student_name = "Kis Anna";
    student.monogram = "KA";
    form.Editor()->clear();
    machine.prompter.Queue(Answer::kYes);
    RecoveryKeeper keeper(form, shared);
    QVERIFY(keeper.OfferRecoveredWork());
    QCOMPARE(keeper.path(), shared);
    QCOMPARE(form.Editor()->toPlainText(), QString::fromUtf8("Anna munkája"));
  }

  void TheCopyFollowsTheWork() {
    Machine machine;
    QVERIFY(machine.Start());
    RecoveryKeeper& keeper = *machine.startup->recovery();
    const std::string copy = keeper.path();
    QCOMPARE(copy, machine.form->state().startup.layout.user_work_folder +
                       kRecoveryFileName);
    QTextEdit* editor = machine.form->Editor();
    editor->insertPlainText(QStringLiteral("Egy"));
    editor->document()->setModified(true);
    keeper.Keep();
    keeper.Flush();
    QVERIFY(std::filesystem::exists(copy));
    const auto written = std::filesystem::last_write_time(copy);
    keeper.Keep();  // nothing changed: nothing written
    keeper.Flush();
    QCOMPARE(std::filesystem::last_write_time(copy), written);
    // Saved (not modified any more): the copy goes.
    editor->document()->setModified(false);
    keeper.Keep();
    keeper.Flush();
    QVERIFY(!std::filesystem::exists(copy));
  }
};

}  // namespace billora

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], billora::kChildFlag) == 0) {
    QApplication app(argc, argv);
    return billora::RunChild(argv[2]);
  }
  QApplication app(argc, argv);
  billora::RecoveryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "recovery_test.moc"
