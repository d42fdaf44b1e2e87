// The recovery copy: a program killed while a student types leaves the work
// behind, and the next start hands it back. The killing is real: the test
// starts itself as a child, types into it, and kills it with SIGKILL.

#include "shell/recovery_keeper.h"

#include <signal.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTextEdit>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "records/recovery_copy.h"
#include "shell/startup.h"
#include "startup_support.h"

namespace billora {

using startup_test::Cp;
using startup_test::Machine;

namespace {

constexpr char kChildFlag[] = "--typing-child";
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
                {QString::fromLatin1(kChildFlag), QString::fromStdString(first.Root())});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("COPY-WRITTEN") ||
                                 child.state() == QProcess::NotRunning,
                             30000);
    QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().constData());
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    const std::string copy = first.Temp() + kRecoveryFileName;
    QVERIFY(std::filesystem::exists(copy));

    // The next start: the dead copy's lock is taken over, the work offered.
    first.prompter.Queue(Answer::kYes);
    QVERIFY(first.Start());
    QCOMPARE(first.prompter.shown().front().kind, MessageKind::kConfirmation);
    QVERIFY(first.prompter.shown().front().text.find("Visszat\xF6lti") != std::string::npos);
    QCOMPARE(first.form->Editor()->toPlainText(), QStringLiteral("Alma korte szilva\ndio"));
    QVERIFY(first.form->Editor()->document()->isModified());
    // A normal end takes the copy away.
    first.form.reset();
    QVERIFY(!std::filesystem::exists(copy));
  }

  void NoKeepsNothingAndACompetitionWorkIsNotOffered() {
    Machine machine;
    const std::string copy = machine.Temp() + kRecoveryFileName;
    const std::string rtf = "{\\rtf1\\ansi munka\\par}";
    QVERIFY(WriteRecoveryCopy(copy, rtf, {true, "t"}).ok());
    QVERIFY(machine.Start());
    QVERIFY(machine.prompter.shown().empty());
    QVERIFY(machine.form->Editor()->toPlainText().isEmpty());
    machine.form.reset();

    Machine again(machine.Root());
    QVERIFY(WriteRecoveryCopy(copy, rtf, {false, "t"}).ok());
    again.prompter.Queue(Answer::kNo);
    QVERIFY(again.Start());
    QCOMPARE(int(again.prompter.shown().size()), 1);
    QVERIFY(again.form->Editor()->toPlainText().isEmpty());
    QVERIFY(!std::filesystem::exists(copy));
  }

  void TheCopyFollowsTheWork() {
    Machine machine;
    QVERIFY(machine.Start());
    RecoveryKeeper& keeper = *machine.startup->recovery();
    const std::string copy = machine.Temp() + kRecoveryFileName;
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
