/*
 * Checks which context menu a right click on the editor's viewport opens, and that the menu's
 * items run the main menu's commands. The choice depends on form state set directly before the
 * click: teacher mode, the etalon choice, whether the results register is recording, panel 2's
 * text and whether the editor is read-only. Menus are recognised by their object names, and each
 * visible menu is closed at the end so it cannot outlive its form.
 */
#include "app/shell/popup_menus.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "app/shell/document_commands.h"
#include "app/shell/document_dialogs.h"
#include "app/shell/main_form.h"
#include "app/shell/prompter.h"

namespace billora {

class PopupMenusTest : public QObject {
  Q_OBJECT

 private slots:
  // An editable editor gets no menu even with an etalon. A read-only one gets PopupMenu1 when an
  // etalon is chosen. A teacher viewing "Mai munka" or "FELADATSOR" gets PopupMenu3 whatever the
  // etalon, and a student's "Napi munka" view gets none.
  void RightButtonOpensTheMenuOfTheView_data() {
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("etalon");
    QTest::addColumn<bool>("read_only");
    QTest::addColumn<QString>("menu");
    QTest::newRow("typing") << false << "" << true << false << "";
    QTest::newRow("etalon, read-only")
        << false << "" << true << true << "PopupMenu1";
    QTest::newRow("no etalon") << false << "" << false << true << "";
    QTest::newRow("teacher's day")
        << true << "Mai munka" << false << true << "PopupMenu3";
    QTest::newRow("teacher's series")
        << true << "FELADATSOR" << true << true << "PopupMenu3";
    QTest::newRow("student's day")
        << false << "Napi munka" << false << true << "";
  }
  void RightButtonOpensTheMenuOfTheView() {
    QFETCH(bool, teacher);
    QFETCH(QString, panel);
    QFETCH(bool, etalon);
    QFETCH(bool, read_only);
    QFETCH(QString, menu);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    // The form must be shown for the click to reach the viewport and for a popup's isVisible to
    // become true.
    form.show();
    form.state().teacher_mode = teacher;
    form.state().etalon_chosen = etalon;
    form.SetPanelText(2, panel.toStdString());
    form.Editor()->setReadOnly(read_only);
    // (20, 20) lies inside the viewport, so the click lands on the text area rather than on a
    // frame or scrollbar.
    QTest::mouseClick(form.Editor()->viewport(), Qt::RightButton, {},
                      QPoint(20, 20));
    QMenu* shown = nullptr;
    // If both menus were visible, PopupMenu3 would win, being checked last.
    for (QMenu* candidate :
         {form.popups().PopupMenu1(), form.popups().PopupMenu3()}) {
      if (candidate->isVisible()) shown = candidate;
    }
    // An empty QString stands for no menu, which matches the rows whose menu column is "".
    QCOMPARE(shown ? shown->objectName() : QString(), menu);
    if (shown) shown->close();
  }

  // The evaluation uses the etalon up: while the results register records,
  // the menu with its export item still opens over the evaluation.
  void RightButtonOverTheEvaluationWhileRecording_data() {
    QTest::addColumn<bool>("recording");
    QTest::addColumn<QString>("menu");
    QTest::newRow("recording") << true << "PopupMenu1";
    QTest::newRow("not recording") << false << "";
  }
  void RightButtonOverTheEvaluationWhileRecording() {
    QFETCH(bool, recording);
    QFETCH(QString, menu);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.show();
    form.state().teacher_mode = true;
    form.state().etalon_chosen = false;
    // Etalon is false here, so any menu that opens comes from the recording state alone.
    form.state().register_recording.recording = recording;
    form.SetPanelText(2, "Jav\xEDt\xE1s");
    form.Editor()->setReadOnly(true);
    QTest::mouseClick(form.Editor()->viewport(), Qt::RightButton, {},
                      QPoint(20, 20));
    // Only PopupMenu1 is examined, because it carries the export item expected over the
    // evaluation.
    QMenu* shown = form.popups().PopupMenu1();
    QCOMPARE(shown->isVisible() ? shown->objectName() : QString(), menu);
    // Closing is harmless when the menu is hidden, so it runs in both rows.
    shown->close();
  }

  void ItemsRunTheCommands() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    ScriptedDocumentDialogs
        dialogs;  // the work choice's file dialog: cancelled
    // The form's document commands take their file dialogs from this scripted object instead of
    // real ones.
    form.documents().SetDialogs(&dialogs);
    QSignalSpy work(form.ActionNamed(QStringLiteral("BetoltMenuItem")),
                    &QAction::triggered);
    QSignalSpy evaluation(form.ActionNamed(QStringLiteral("JavtsMenuItem")),
                          &QAction::triggered);
    // QAction::trigger does nothing on a disabled action. The work choice starts disabled, so both
    // actions are enabled before the popup items fire them.
    form.ActionNamed(QStringLiteral("JavtsMenuItem"))->setEnabled(true);
    form.ActionNamed(QStringLiteral("BetoltMenuItem"))->setEnabled(true);
    // PopUp2 leads to the work choice and Popup1 to the evaluation, as the spy counts below
    // confirm.
    form.popups()
        .PopupMenu1()
        ->findChild<QAction*>(QStringLiteral("PopUp2"))
        ->trigger();
    form.popups()
        .PopupMenu1()
        ->findChild<QAction*>(QStringLiteral("Popup1"))
        ->trigger();
    QCOMPARE(work.count(), 1);
    // The work choice asked for exactly one file to open, which shows the command itself ran and
    // did not merely emit its signal.
    QCOMPARE(int(dialogs.open_requests().size()), 1);
    QCOMPARE(evaluation.count(), 1);
  }
};

}  // namespace billora

QTEST_MAIN(billora::PopupMenusTest)
#include "popup_menus_test.moc"
