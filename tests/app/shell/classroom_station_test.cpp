// A classroom station from its start-up on: the student chooses an etalon
// from the folders through the menu, types it, has it evaluated, and goes
// on to the next work; with or without LibreOffice.

#include <QAction>
#include <QTest>
#include <QTextEdit>

#include "app/measures/evaluation_command.h"
#include "app/records/choice_commands.h"
#include "app/shell/document_commands.h"
#include "app/shell/document_dialogs.h"
#include "app/shell/users_form.h"
#include "engine/records/etalon_choice.h"
#include "engine/shell/config_files.h"
#include "engine/shell/password_hash.h"
#include "engine/shell/startup_rules.h"
#include "engine/shell/station_setup.h"
#include "engine/text/lines.h"
#include "tests/app/typing/typing_test_support.h"
#include "tests/app/window/startup_support.h"

namespace billora {

using startup_test::Machine;
using startup_test::WriteFile;

namespace {

// A title, an empty line and one starred line; typing "Az alma piros." and Enter is 14 characters
// plus Enter, which gives the 15 keystrokes the classroom case expects.
constexpr char kEtalonText[] = "Alma\r\n\r\n*Az alma piros.\r\n";

// A classroom station where Kis Anna identifies.
void MakeClassroom(Machine& machine) {
  // The setup file gets a StationSetup with true and the salted hash of "titok", its lines joined
  // with CR LF plus a closing CR LF, and the class list gets one class with one student.
  const StationSetup station{true, SaltedPasswordHash("titok")};
  WriteFile(machine.Program() + kSetupFileName,
            JoinCrLf(WithStationSetup({}, station)) + "\r\n");
  WriteFile(machine.Program() + "Nevsor.txt", "-9.A-\r\nKis Anna, KA\r\n");
  // Pressing OK in the users form and returning its result lets the start-up identification finish
  // without a person at the keyboard.
  machine.options.run_users = [](TUsersForm& users) {
    users.OkClick();
    return users.result();
  };
}

bool Enabled(Machine& machine, const char* name) {
  return machine.form->ActionNamed(QString::fromLatin1(name))->isEnabled();
}

// Etalon > Kijelöl through its menu item, the file dialog answered with
// `path`; written here, without the clock.
void ChooseEtalon(Machine& machine, ScriptedDocumentDialogs& dialogs,
                  const std::string& path) {
  // The prompter answers in queue order: Yes to the write-here question, then No to the clock
  // question, so the order of these two lines matters.
  dialogs.QueueOpen(OpenDialogChoice{path, false});
  machine.prompter.Queue(Answer::kYes);  // written here
  machine.prompter.Queue(Answer::kNo);   // not against the clock
  machine.form->ActionNamed(QStringLiteral("KijelMenuItem"))->trigger();
}

}  // namespace

class ClassroomStationTest : public QObject {
  Q_OBJECT

 private slots:
  // Two rounds in a row show that an evaluated work leaves the etalon menu item enabled and EDLL
  // disabled, so the second choice starts from the folders just like the first.
  void AStudentWritesOneWorkAfterTheOther() {
    Machine machine;
    MakeClassroom(machine);
    QVERIFY(machine.Start());
    ScriptedDocumentDialogs dialogs;
    machine.form->documents().SetDialogs(&dialogs);
    const std::string etalon = machine.Program() + "ETALON/alma.txt";
    WriteFile(etalon, kEtalonText);
    QVERIFY(Enabled(machine, "KijelMenuItem"));
    QVERIFY(!Enabled(machine, "EDLL"));

    for (int work = 1; work <= 2; ++work) {
      ChooseEtalon(machine, dialogs, etalon);
      QVERIFY2(machine.form->state().etalon_chosen,
               qPrintable(QString::number(work)));
      typing_test::Type(*machine.form, "Az alma piros.\r");
      machine.form->ActionNamed(QStringLiteral("JavtsMenuItem"))->trigger();
      QVERIFY(machine.form->state().read_only_view);
      QCOMPARE(machine.form->evaluation().last_evaluation()->score.keystrokes,
               15);
      QCOMPARE(
          machine.form->evaluation().last_evaluation()->tables.total_errors, 0);
      // The next work starts from the folders again; there is no download.
      QVERIFY(Enabled(machine, "KijelMenuItem"));
      QVERIFY(!Enabled(machine, "EDLL"));
    }
  }

  // Without MakeClassroom the station starts the other way: after the evaluation EDLL is enabled
  // and KijelMenuItem is disabled, the reverse of the classroom case.
  void AnOnlineStationWaitsForTheDownload() {
    Machine machine;
    QVERIFY(machine.Start());
    ScriptedDocumentDialogs dialogs;
    machine.form->documents().SetDialogs(&dialogs);
    const std::string etalon = machine.Program() + "ETALON/alma.txt";
    WriteFile(etalon, kEtalonText);
    // The choice itself, as a task series or the work choice starts it.
    dialogs.QueueOpen(OpenDialogChoice{etalon, false});
    machine.prompter.Queue(Answer::kYes);
    machine.prompter.Queue(Answer::kNo);
    machine.form->choices().EtlKijelolClick();
    typing_test::Type(*machine.form, "Az alma piros.\r");
    machine.form->ActionNamed(QStringLiteral("JavtsMenuItem"))->trigger();
    QVERIFY(machine.form->state().read_only_view);
    QVERIFY(Enabled(machine, "EDLL"));
    QVERIFY(!Enabled(machine, "KijelMenuItem"));
  }

  // Only the third row must be refused: without LibreOffice, text and RTF etalons still load,
  // while a word-processor document, whose bytes here are never converted, is not chosen.
  void WithoutLibreOfficeTextAndRtfEtalonsStillLoad_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("text") << "alma.txt" << QByteArray(kEtalonText) << true;
    QTest::newRow("RTF")
        << "alma.rtf"
        << QByteArray("{\\rtf1\\ansi Alma\\par\\par *Az alma piros.\\par}")
        << true;
    QTest::newRow("a word-processor document")
        << "alma.docx" << QByteArray("PK\x03\x04 not converted here") << false;
  }
  void WithoutLibreOfficeTextAndRtfEtalonsStillLoad() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, chosen);
    Machine machine;
    // word_present must be false before Start, because the start-up notice about the missing word
    // processor is checked right after Start.
    machine.word_present = false;
    MakeClassroom(machine);
    QVERIFY(machine.Start());
    QVERIFY(machine.Shown(kNoWordProcessorText));
    QVERIFY(Enabled(machine, "KijelMenuItem"));
    QVERIFY(Enabled(machine, "BetoltMenuItem"));
    ScriptedDocumentDialogs dialogs;
    machine.form->documents().SetDialogs(&dialogs);
    const std::string etalon =
        machine.Program() + "ETALON/" + name.toStdString();
    WriteFile(etalon, bytes.toStdString());
    // The count taken before the choice proves that the refusal is exactly one new message, not
    // one left over from start-up.
    const std::size_t before = machine.prompter.shown().size();
    ChooseEtalon(machine, dialogs, etalon);
    QCOMPARE(machine.form->state().etalon_chosen, chosen);
    if (chosen) {
      // A loaded etalon leaves the editor ready, so the typed words appear in it unchanged.
      typing_test::Type(*machine.form, "Az alma");
      QCOMPARE(machine.form->Editor()->toPlainText(),
               QStringLiteral("Az alma"));
      return;
    }
    QCOMPARE(machine.prompter.shown().size(), before + 1);
    const std::string refusal = machine.prompter.shown().back().text;
    QCOMPARE(refusal, std::string(kEtalonNeedsWordProcessor));
    // The refusal must name LibreOffice and must not name Word.
    QVERIFY(refusal.find("LibreOffice") != std::string::npos);
    QVERIFY(refusal.find("Word") == std::string::npos);
  }
};

}  // namespace billora

QTEST_MAIN(billora::ClassroomStationTest)
#include "classroom_station_test.moc"
