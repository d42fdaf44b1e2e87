// The keystroke-count command (Leütésszám).

#include <QAction>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/typing/typing_controller.h"
#include "engine/measures/status_texts.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

using namespace typing_test;

class KeystrokeCommandTest : public QObject {
  Q_OBJECT

 private:
  // The anchor is set at from and the cursor at to, so selectionStart and selectionEnd read back
  // from and to.
  static void Select(TMainForm& form, int from, int to) {
    QTextCursor cursor = form.Editor()->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    form.Editor()->setTextCursor(cursor);
  }

  // charFormat gives the format of the character before the cursor, so the cursor stands one past
  // the position to read that character's format.
  static QTextCharFormat FormatAt(TMainForm& form, int position) {
    QTextCursor cursor(form.Editor()->document());
    cursor.setPosition(position + 1);  // the format of the character before
    return cursor.charFormat();
  }

 private slots:
  // Positions 5 to 7 are "Őz", which weighs 2 + 1 = 3. Positions 0 to 8 are the whole text, which
  // weighs 11.
  void CountsTheTextAndTheSelection_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("selected");
    // "Alma Őz?" weighs 2+1+1+1 +1 +2+1+2.
    QTest::newRow("nothing selected") << 8 << 8 << 0;
    QTest::newRow("a word") << 5 << 7 << 3;
    QTest::newRow("everything") << 0 << 8 << 11;
  }

  void CountsTheTextAndTheSelection() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, selected);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    Type(form, "alma Őz?");
    Select(form, from, to);
    // One information message gives both the whole count and the selection's count.
    form.ActionNamed(QStringLiteral("Leutmenu"))->trigger();
    QCOMPARE(prompter.shown().size(), size_t(1));
    QCOMPARE(prompter.shown()[0].kind, MessageKind::kInformation);
    QCOMPARE(
        prompter.shown()[0].text,
        Cp("A szöveg leütésszáma: 11\r\n\r\nA kilelölt szöveg leütésszáma: ") +
            std::to_string(selected));
    // Panel 3 gets the two counts, panel 2 is cleared, and the state keeps the whole count.
    QCOMPARE(form.PanelText(3), KeystrokeCountStatus(11, selected));
    QCOMPARE(form.state().current_keystrokes, 11);
    QCOMPARE(form.PanelText(2), std::string());
    // The selection is left as it was.
    QCOMPARE(form.Editor()->textCursor().selectionStart(), from);
    QCOMPARE(form.Editor()->textCursor().selectionEnd(), to);
  }

  // A short text typed with Enter after each line: the empty line after the
  // last Enter is no blank line of a header, so all of it counts, as when
  // the same text is opened from a file.
  void CountsATextThatEndsWithALineBreak() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    for (int line = 0; line < 3; ++line) {
      Type(form, "alma korte szilva");
      Enter(form);
    }
    QCOMPARE(EditorUtf8(form),
             std::string("Alma korte szilva\nalma korte szilva\n"
                         "alma korte szilva\n"));
    form.ActionNamed(QStringLiteral("Leutmenu"))->trigger();
    // The capital the typing rules gave the first letter weighs two.
    QCOMPARE(form.state().current_keystrokes, 52);
    QCOMPARE(form.PanelText(3), KeystrokeCountStatus(52, 0));
  }

  void LeavesTheHeaderOutAndColoursIt_data() {
    QTest::addColumn<bool>("modified");
    QTest::newRow("unmodified") << false;
    QTest::newRow("modified") << true;
  }

  void LeavesTheHeaderOutAndColoursIt() {
    QFETCH(bool, modified);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    // The header "Kiss Anna 9.A" and the blank line are left out. "Alma fa" weighs 2 + 3 + 1 + 2 =
    // 8.
    form.Editor()->setPlainText(QStringLiteral("Kiss Anna 9.A\n\nAlma fa"));
    form.Editor()->document()->setModified(modified);
    form.typing().ShowModified(modified);
    // The selection covers all 22 characters, header included, yet it also counts 8.
    Select(form, 0, 22);  // more than the text after the header weighs
    // The count leaves the document's modified flag and panel 1 as they were.
    form.typing().Leutesszam();
    QCOMPARE(form.state().current_keystrokes, 8);
    QCOMPARE(form.PanelText(3), KeystrokeCountStatus(8, 8));
    QCOMPARE(form.Editor()->document()->isModified(), modified);
    QCOMPARE(form.PanelText(1), modified ? Cp("Módosítva ") : std::string());
    // The header is coloured blue and italic. Position 16 lies in "Alma fa", which stays upright.
    QCOMPARE(FormatAt(form, 0).foreground().color(), QColor(Qt::blue));
    QVERIFY(FormatAt(form, 0).fontItalic());
    QVERIFY(!FormatAt(form, 16).fontItalic());
    // Typing after the command is black, not in the header's colour.
    QCOMPARE(form.Editor()->currentCharFormat().foreground().color(),
             QColor(Qt::black));
  }

  void AnEvaluationViewKeepsItsColours() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.Editor()->setPlainText(QStringLiteral("Kiss Anna 9.A\n\nAlma fa"));
    // "Javítás" in panel 2 marks an evaluation view. There the header is not recoloured and the
    // panel keeps its text.
    form.SetPanelText(2, Cp("Javítás"));
    form.typing().Leutesszam();
    QCOMPARE(form.state().current_keystrokes, 8);
    QVERIFY(!FormatAt(form, 0).fontItalic());
    QCOMPARE(form.PanelText(2), Cp("Javítás"));
  }

  void PutsBackATextChangedBehindTheTypingRules() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    Type(form, "Alma korte");
    QTextCursor cursor(form.Editor()->document());
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    // A change made through a QTextCursor, past the typing rules.
    cursor.insertText(QStringLiteral("Xy"));
    // The command puts the snapshot back. "Alma korte" weighs 2 + 3 + 1 + 5 = 11.
    form.typing().Leutesszam();
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("Alma korte"));
    QCOMPARE(form.state().current_keystrokes, 11);
    QCOMPARE(form.state().text_snapshot, std::string("Alma korte"));
    // The single message is the count itself. Restoring the text adds no warning.
    QCOMPARE(prompter.shown().size(), size_t(1));  // no "Hamis" here
    QVERIFY(form.Editor()->document()->isModified());
  }
};

}  // namespace billora

// QTEST_MAIN gives the test its main() and application object.
QTEST_MAIN(billora::KeystrokeCommandTest)
#include "keystroke_command_test.moc"
