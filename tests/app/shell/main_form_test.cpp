/*
 * Checks the main window as built over a ScriptedPrompter: the menu actions' shortcuts and
 * starting enabled states, the editor's fixed-column wrapping, panel texts kept byte for byte, and
 * the prompter's scripted answers. Each slot builds its own prompter and TMainForm, so no state
 * carries over from one test to the next.
 */
#include "app/shell/main_form.h"

#include <QAction>
#include <QTest>
#include <QTextEdit>

#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "engine/text/display_lines.h"

namespace billora {

class MainFormTest : public QObject {
  Q_OBJECT

 private slots:
  // One row per menu action, looked up by its object name: the shortcut's text form and whether
  // the action starts enabled. The work and etalon choices are the rows that start disabled.
  void MenuItemsHaveTheirShortcuts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("new") << "FileNew"
                         << "Ctrl+N" << true;
    QTest::newRow("keystrokes") << "Leutmenu"
                                << "Ctrl+L" << true;
    QTest::newRow("evaluation") << "JavtsMenuItem"
                                << "Ctrl+J" << true;
    QTest::newRow("work choice") << "BetoltMenuItem"
                                 << "Ctrl+K" << false;
    QTest::newRow("etalon choice") << "KijelMenuItem"
                                   << "Ctrl+E" << false;
    QTest::newRow("decoding") << "CodeItem"
                              << "Ctrl+D" << true;
  }

  void MenuItemsHaveTheirShortcuts() {
    QFETCH(QString, name);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    // The QVERIFY comes before any use of the pointer, so a renamed action fails the row instead
    // of crashing the run.
    QAction* action = form.ActionNamed(name);
    QVERIFY(action != nullptr);
    // QKeySequence::toString gives the portable text, so the data compares against strings such as
    // "Ctrl+N".
    QCOMPARE(action->shortcut().toString(), shortcut);
    QCOMPARE(action->isEnabled(), enabled);
  }

  void EditorWrapsAtTheTypingWidth() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    QCOMPARE(form.Editor()->lineWrapMode(), QTextEdit::FixedColumnWidth);
    // The column is the typing width itself, so text wraps where the typed line would.
    QCOMPARE(form.Editor()->lineWrapColumnOrWidth(), kTypingWidth);
    // The second editor stays hidden in a fresh form.
    QVERIFY(form.EditorD()->isHidden());
  }

  void PanelsKeepCp1250Texts() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    const std::string text = "Jav\xEDt\xE1s";
    // Bytes above 0x7F go into panel 2 and must come back unchanged, with no conversion on the way
    // in or out.
    form.SetPanelText(2, text);
    QCOMPARE(form.PanelText(2), text);
  }

  void ScriptedPrompterAnswersInOrderAndRecordsTexts() {
    ScriptedPrompter prompter;
    prompter.Queue(Answer::kYes);
    QCOMPARE(prompter.Ask(MessageKind::kConfirmation,
                          MessageButtons::kYesNoCancel, "a"),
             Answer::kYes);
    // Nothing is queued for this second question, so the prompter falls back to kCancel.
    QCOMPARE(prompter.Ask(MessageKind::kConfirmation,
                          MessageButtons::kYesNoCancel, "b"),
             Answer::kCancel);
    // Both questions are recorded, including the one answered by the fallback.
    QCOMPARE(prompter.shown().size(), size_t(2));
    // MessageText turns the program's byte text into a QString, and the comparison shows a leading
    // "\r\n" coming out as a single "\n".
    QCOMPARE(MessageText("\r\nNem a Billoraban k\xE9sz\xFClt!"),
             QString::fromUtf8("\nNem a Billoraban készült!"));
  }
};

}  // namespace billora

QTEST_MAIN(billora::MainFormTest)
#include "main_form_test.moc"
