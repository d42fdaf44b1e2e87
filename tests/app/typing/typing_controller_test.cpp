// A work with the correction keys locked only grows at its end: real key,
// input-method and delete events sent to the main window's editor, with the
// text, the counts, the caret and the status bar checked right after each.

#include "app/typing/typing_controller.h"

#include <QInputMethodEvent>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "engine/measures/status_texts.h"
#include "engine/typing/typing_rules.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

using namespace typing_test;

class TypingControllerTest : public QObject {
  Q_OBJECT

 private:
  static void Select(TMainForm& form, int from, int to) {
    QTextCursor cursor(form.Editor()->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    form.Editor()->setTextCursor(cursor);
  }

  static void Delete(TMainForm& form) {
    Key(form, Qt::Key_Delete, QStringLiteral("\x7f"));
  }

 private slots:
  void ASelectionAndDeleteChangeNothingWhileLocked() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    Type(form, "sarga sarga");
    const int keystrokes = form.state().current_keystrokes;
    const RecentChars recent = form.state().recent_chars;
    Select(form, 5, 11);
    Delete(form);
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("Sarga sarga"));
    QCOMPARE(form.Editor()->textCursor().position(), 11);
    QVERIFY(!form.Editor()->textCursor().hasSelection());
    QCOMPARE(form.PanelText(0), CaretStatus(1, 12));
    QCOMPARE(form.PanelText(3), TypingStatus(11, 0));
    QCOMPARE(form.state().current_keystrokes, keystrokes);
    QCOMPARE(form.state().recent_chars, recent);
    QCOMPARE(form.state().correction_count, 0);
    // Overtyping the selection only adds at the end.
    Select(form, 0, 5);
    Type(form, "x");
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("Sarga sargax"));
    QVERIFY(prompter.shown().empty());
  }

  // X11 gives the Delete key the text "\x7f": with the correction keys on it
  // deletes and is a correction, never a typed character.
  void DeleteIsNoTypedCharacter_data() {
    QTest::addColumn<bool>("teacher");
    QTest::newRow("correction keys") << false;
    QTest::newRow("teacher mode") << true;
  }

  void DeleteIsNoTypedCharacter() {
    QFETCH(bool, teacher);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    ProgramState& state = form.state();
    state.teacher_mode = teacher;
    state.correction_keys_on = !teacher;
    state.etalon_chosen = true;
    state.timed_armed = true;
    form.Editor()->setPlainText(QStringLiteral("alma"));
    Select(form, 1, 1);
    const RecentChars recent = state.recent_chars;
    Delete(form);
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("ama"));
    QCOMPARE(state.current_keystrokes, 0);
    QCOMPARE(state.recent_chars, recent);
    QVERIFY(!state.timing_running);
    QCOMPARE(state.correction_count, 1);
    // The status bar shows the shorter text at once, not one key later.
    QCOMPARE(form.PanelText(3), TypingStatus(3, 1));
    QCOMPARE(form.PanelText(0), CaretStatus(1, 2));
  }

  // An input method's text is typed at the end; it cannot replace what was
  // typed before.
  void AnInputMethodOnlyAppends_data() {
    QTest::addColumn<bool>("with_preedit");
    QTest::newRow("a commit replacing the last word") << false;
    QTest::newRow("a commit with new uncommitted text") << true;
  }

  void AnInputMethodOnlyAppends() {
    QFETCH(bool, with_preedit);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    Type(form, "sarga sarga");
    const int keystrokes = form.state().current_keystrokes;
    QInputMethodEvent event(with_preedit ? QStringLiteral("o") : QString(), {});
    event.setCommitString(QString::fromUtf8("ő"), -5, 5);
    QApplication::sendEvent(form.Editor(), &event);
    QCOMPARE(form.Editor()->document()->toPlainText(),
             QString::fromUtf8("Sarga sargaő"));
    QCOMPARE(form.state().current_keystrokes, keystrokes + 1);
    QCOMPARE(form.PanelText(3), TypingStatus(12, 0));
    QVERIFY(prompter.shown().empty());
  }
};

}  // namespace billora

QTEST_MAIN(billora::TypingControllerTest)
#include "typing_controller_test.moc"
