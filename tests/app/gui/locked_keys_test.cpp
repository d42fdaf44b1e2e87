// The correction keys locked, as a student meets them: every key a typist
// uses to step back or to select is pressed on the focused window, carrying
// the text X11 gives it, and right after that one key the text, the caret
// (at the end, nothing selected), the counts and the status bar must be as
// before. Checking only after a further keystroke would let a Left or a
// Home that got through go unseen, since typing moves the caret back to the
// end anyway.

#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "app/shell/prompter.h"
#include "engine/measures/status_texts.h"
#include "tests/app/gui/gui_support.h"

namespace billora {

using namespace gui_test;

class LockedKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void LockedKeyLeavesCaretAndStatusAtTheEnd_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");  // what X11 puts in the key event
    QTest::addColumn<bool>("clicked_inside");
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int control = Qt::ControlModifier;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << QString() << false;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << QString() << false;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << QString() << false;
    QTest::newRow("Home") << int(Qt::Key_Home) << none << QString() << false;
    QTest::newRow("Ctrl+Home")
        << int(Qt::Key_Home) << control << QString() << false;
    QTest::newRow("Ctrl+Left")
        << int(Qt::Key_Left) << control << QString() << false;
    QTest::newRow("Shift+Left selects nothing")
        << int(Qt::Key_Left) << shift << QString() << false;
    QTest::newRow("Shift+Home selects nothing")
        << int(Qt::Key_Home) << shift << QString() << false;
    QTest::newRow("Backspace")
        << int(Qt::Key_Backspace) << none << QStringLiteral("\x08") << false;
    QTest::newRow("Delete")
        << int(Qt::Key_Delete) << none << QStringLiteral("\x7f") << false;
    QTest::newRow("Right after a click inside")
        << int(Qt::Key_Right) << none << QString() << true;
    QTest::newRow("Left after a click inside")
        << int(Qt::Key_Left) << none << QString() << true;
    QTest::newRow("Delete after a click inside")
        << int(Qt::Key_Delete) << none << QStringLiteral("\x7f") << true;
    QTest::newRow("Backspace after a click inside")
        << int(Qt::Key_Backspace) << none << QStringLiteral("\x08") << true;
  }

  void LockedKeyLeavesCaretAndStatusAtTheEnd() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, clicked_inside);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTextEdit* editor = form.Editor();
    QVERIFY(TypeText(QStringLiteral("Alma\nfa")));
    const int keystrokes = form.state().current_keystrokes;
    QCOMPARE(keystrokes, 8);  // "A" counts two, Enter one
    const int end = editor->document()->characterCount() - 1;
    if (clicked_inside) {
      // The student clicks between "l" and "m" of the first line.
      QTextCursor at(editor->document());
      at.setPosition(2);
      QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier,
                        editor->cursorRect(at).center());
      QCOMPARE(editor->textCursor().position(), 2);
    }

    QVERIFY(KeyToFocus(Qt::Key(key), text, Qt::KeyboardModifiers(modifiers)));

    QCOMPARE(editor->toPlainText(), QStringLiteral("Alma\nfa"));
    QCOMPARE(editor->textCursor().position(), end);
    QVERIFY(!editor->textCursor().hasSelection());
    QCOMPARE(form.state().current_keystrokes, keystrokes);
    QCOMPARE(form.state().correction_count, 0);
    QCOMPARE(form.PanelText(0), CaretStatus(2, 3));
    QCOMPARE(form.PanelText(3), TypingStatus(8, 0));  // "Alma", CR LF, "fa"
    QVERIFY(prompter.shown().empty());
  }
};

}  // namespace billora

QTEST_MAIN(billora::LockedKeysTest)
#include "locked_keys_test.moc"
