// The work choice driven through the main window: marked and foreign RTF
// works on the direct route with their Enter presses shown, the refused
// word-processor files, the view shown again, and a stored work evaluated
// against an etalon chosen before or after it, its figures checked against
// billora-eval.

#include <QAction>
#include <QTest>
#include <QTextEdit>
#include <filesystem>

#include "app/measures/evaluation_command.h"
#include "engine/measures/evaluation.h"
#include "engine/records/etalon_choice.h"
#include "engine/records/work_choice.h"
#include "engine/shell/document_rules.h"
#include "engine/text/lines.h"
#include "tests/app/records/choice_test_support.h"

namespace billora {

using namespace choice_test;

namespace {

// The etalon of the stored-work cases and a work typed from it with one
// misspelt word, each line ended with Enter, under the program's header.
constexpr char kEtalon[] =
    "Gyakorlat\n\n*A kis falu sz\xC3\xA9l\xC3\xA9n \xC3\xA1llt egy r\xC3\xA9gi "
    "malom.\nKerek\xC3\xA9t r\xC3\xA9g\xC3\xB3ta nem hajtotta a patak.\n"
    "Reggelente odaj\xC3\xA1rtak a gyerekek.\nA moln\xC3\xA1r unok\xC3\xA1ja "
    "mes\xC3\xA9lt nekik.\n";

// A header line, an empty line and the four sentences of kEtalon with "hajtotta" typed as
// "hajtota"; every line but the last ends with CR LF, so there are six lines and five Enter
// presses, which is why the marked-work case expects six lines and five pilcrows.
std::string TypedWork() {
  return Cp(
      "Kiss Anna   9.A                      2026.12.13. 9:20:00\r\n\r\n"
      "A kis falu szélén állt egy régi malom.\r\n"
      "Kerekét régóta nem hajtota a patak.\r\n"
      "Reggelente odajártak a gyerekek.\r\n"
      "A molnár unokája mesélt nekik.");
}

// The name must match an action the form has, because the looked-up action is used without a null
// check.
bool Enabled(TMainForm& form, const char* name) {
  return form.ActionNamed(QString::fromLatin1(name))->isEnabled();
}

}  // namespace

// Every slot after initTestCase builds its own ChoiceStation, so no chosen work, etalon, beep
// count or shown message carries over from one case to the next.
class WorkChoiceCommandTest : public QObject {
  Q_OBJECT

 private slots:
  // QStandardPaths test mode points the standard locations at test folders, so the cases never
  // read or write the user's real settings.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void MarkedWorkShownWithItsEnterPresses() {
    ChoiceStation station;
    const std::string path = station.WriteMarkedWork("KA_1.rtf", TypedWork());
    station.ChooseWork(path);

    TMainForm& form = station.form();
    QVERIFY(station.Shown().empty());
    // The first recorded open-dialog request is the one the work choice made; its title, starting
    // folder and filter must be the work dialog's.
    const OpenDialogRequest& asked = station.dialogs().open_requests().at(0);
    QCOMPARE(asked.title, std::string(kWorkDialogTitle));
    QCOMPARE(asked.folder, station.state().startup.layout.work_dialog_folder);
    QCOMPARE(asked.filter, std::string(kChoiceDialogFilter));

    const std::optional<StoredWorkAnalysis>& work = station.choices().work();
    QVERIFY(work.has_value());
    QVERIFY(work->enter_use);
    QCOMPARE(int(work->lines.size()), 6);
    // Every Enter press shows as a pilcrow, the display is parked in EditorD.
    QCOMPARE(TextOf(form.Editor()), work->display_text);
    QCOMPARE(TextOf(form.EditorD()), work->display_text);
    QCOMPARE(std::count(work->display_text.begin(), work->display_text.end(),
                        static_cast<char>(kPilcrow)),
             5);
    QCOMPARE(form.Editor()->lineWrapColumnOrWidth(), kTypingWidth + 1);
    QVERIFY(form.Editor()->isReadOnly());
    QVERIFY(!form.Editor()->document()->isModified());
    QCOMPARE(form.PanelText(2), std::string(kWorkMode));
    QCOMPARE(station.state().last_work_path, path);
    QVERIFY(station.state().stored_work_loaded);
    QVERIFY(station.choices().work_loaded());
    QVERIFY(Enabled(form, "DMegnezItem"));
  }

  // An RTF copied from the test data, not written by the program, is still loaded as the work, but
  // only after one message and one beep.
  void ForeignRtfTakenWithAMessage() {
    ChoiceStation station;
    const std::string path =
        station.state().startup.layout.work_dialog_folder + "plain.rtf";
    std::filesystem::create_directories(
        station.state().startup.layout.work_dialog_folder);
    std::filesystem::copy_file(
        std::string(BILLORA_TEST_DATA) + "/rtf/plain.rtf", path);
    station.ChooseWork(path);
    QCOMPARE(station.Shown(), std::vector<std::string>{kForeignRtfMessage});
    QCOMPARE(station.beeps(), 1);
    QVERIFY(station.state().stored_work_loaded);
    QCOMPARE(station.form().PanelText(2), std::string(kWorkMode));
    QVERIFY(!station.form().Editor()->document()->isEmpty());
  }

  // A plain text work is refused while the station has no word processor, and the editor keeps
  // what it showed before the choice.
  void PlainTextWorkWaitsForTheWordProcessor() {
    ChoiceStation station;
    QTextEdit* editor = station.form().Editor();
    editor->setPlainText(QStringLiteral("ami eddig latszott"));
    editor->document()->setModified(false);
    station.ChooseWork(station.WriteFile(
        station.state().startup.layout.work_dialog_folder + "munka.txt",
        "A kis falu szelen allt egy regi malom.\n"));
    QCOMPARE(station.Shown(),
             std::vector<std::string>{kWorkNeedsWordProcessor});
    QVERIFY(!station.state().stored_work_loaded);
    QVERIFY(!station.choices().work_loaded());
    QCOMPARE(editor->toPlainText(), QStringLiteral("ami eddig latszott"));

    // With the word processor's route plugged in, the file goes there once
    // LibreOffice is installed.
    std::string routed;
    station.choices().hooks().load_work_through_word_processor =
        [&](const std::string& path) { routed = path; };
    const std::string path =
        station.state().startup.layout.work_dialog_folder + "munka.txt";
    station.ChooseWork(path);
    // Plugging in the hook alone is not enough: with word_present still false the file does not
    // reach the hook and the refusal is shown again.
    QVERIFY(routed.empty());
    QCOMPARE(station.Shown().back(), std::string(kWorkNeedsWordProcessor));
    station.state().startup.word_present = true;
    // Once word_present is true, the same path goes to the hook.
    station.ChooseWork(path);
    QCOMPARE(routed, path);
  }

  // No open choice is queued before DolgBetoltClick, and the station then reports a cancelled
  // choice; a later successful choice clears the flag again.
  void CancelledDialogIsRemembered() {
    ChoiceStation station;
    station.choices().DolgBetoltClick();
    QVERIFY(station.choices().choice_cancelled());
    QVERIFY(!station.state().stored_work_loaded);
    station.ChooseWork(station.WriteMarkedWork("KA_1.rtf", TypedWork()));
    QVERIFY(!station.choices().choice_cancelled());
  }

  // Viewing before any work is chosen only beeps; after a choice, FileNew empties the editor and
  // DolgMegnezClick restores the parked display from EditorD without a second beep, so the beep
  // count stays at one.
  void ViewingTheWorkAgain() {
    ChoiceStation station;
    station.choices().DolgMegnezClick();
    QCOMPARE(station.beeps(), 1);

    station.ChooseWork(station.WriteMarkedWork("KA_1.rtf", TypedWork()));
    const std::string display = TextOf(station.form().EditorD());
    station.form().documents().FileNew();
    QVERIFY(station.form().Editor()->document()->isEmpty());
    station.choices().DolgMegnezClick();
    QCOMPARE(TextOf(station.form().Editor()), display);
    QVERIFY(station.form().Editor()->isReadOnly());
    QVERIFY(station.state().read_only_view);
    QCOMPARE(station.form().PanelText(2), std::string(kWorkMode));
    QCOMPARE(station.beeps(), 1);
  }

  // The work chosen after the etalon (No to writing it here opens the work
  // dialog), or before it (the etalon choice offers the evaluation).
  void StoredWorkEvaluated_data() {
    QTest::addColumn<bool>("etalon_first");
    QTest::newRow("etalon, then the work") << true;
    QTest::newRow("work, then the etalon") << false;
  }

  // In the etalon-first row the two queued dialog answers are used in order: first the etalon,
  // then the work from the dialog that follows the write-here question.
  void StoredWorkEvaluated() {
    QFETCH(bool, etalon_first);
    ChoiceStation station;
    TMainForm& form = station.form();
    const std::string etalon = station.WriteEtalon("malom.txt", kEtalon);
    const std::string work = station.WriteMarkedWork("KA_1.rtf", TypedWork());
    if (etalon_first) {
      station.dialogs().QueueOpen(OpenDialogChoice{etalon, false});
      station.dialogs().QueueOpen(OpenDialogChoice{work, false});
      station.choices().EtlKijelolClick();
      QCOMPARE(station.Shown(), std::vector<std::string>{kWriteHereQuestion});
      QVERIFY(Enabled(form, "JavtsMenuItem"));
      form.ActionNamed(QStringLiteral("JavtsMenuItem"))->trigger();
    } else {
      station.ChooseWork(work);
      // The queued Yes answers the question that asks whether to evaluate KA_1.rtf; that question
      // is the only message shown, and the answer starts the evaluation straight away.
      station.prompter().Queue(Answer::kYes);
      station.ChooseEtalon(etalon);
      QCOMPARE(station.Shown(),
               std::vector<std::string>{WorkToEvaluateQuestion("KA_1.rtf")});
    }

    QCOMPARE(form.PanelText(2), std::string(kEvaluationViewMode));
    const Evaluation* evaluation = form.evaluation().last_evaluation();
    QVERIFY(evaluation != nullptr);
    QCOMPARE(evaluation->tables.total_errors, 1);  // "hajtota"
    QVERIFY(evaluation->tables.enter_use);
    // billora-eval runs on the same two files; an empty object means it gave no result, and
    // otherwise its keystrokes, errors, net keystrokes and grade must match the window's
    // evaluation.
    const QJsonObject tool = RunEval(work, etalon);
    QVERIFY(!tool.isEmpty());
    QCOMPARE(evaluation->score.keystrokes, tool["keystrokes"].toInt());
    QCOMPARE(evaluation->tables.total_errors, tool["errors"].toInt());
    QCOMPARE(evaluation->score.net_keystrokes, tool["net_keystrokes"].toInt());
    QCOMPARE(GradeShown(evaluation->score), tool["grade"].toString());
    // Panel 3 reads three spaces, keystrokes, " - 1 - " and net keystrokes, with the single error
    // in the middle; for example 150 keystrokes and 140 net give "   150 - 1 - 140".
    QCOMPARE(form.PanelText(3),
             "   " + std::to_string(evaluation->score.keystrokes) + " - 1 - " +
                 std::to_string(evaluation->score.net_keystrokes));
  }
};

}  // namespace billora

QTEST_MAIN(billora::WorkChoiceCommandTest)
#include "work_choice_command_test.moc"
