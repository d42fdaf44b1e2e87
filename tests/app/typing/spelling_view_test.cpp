// The live spelling check against the etalon's words.

#include <QCheckBox>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/typing/typing_controller.h"
#include "engine/typing/spelling_marks.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

using namespace typing_test;

// Each slot builds a form around a scripted prompter, calls StartWork, types through the
// typing_test helpers, and then reads the spelling marks twice: once from the editor's character
// formats and once from the controller's spelling_marks.
class SpellingViewTest : public QObject {
  Q_OBJECT

 private:
  // Sets up a timed writing that is running and has a chosen etalon of four words. A test that
  // needs another state changes single fields afterwards, as the second test does when it turns
  // timing_running off.
  static void StartWork(TMainForm& form) {
    form.state().timing_running = true;
    form.state().etalon_chosen = true;
    form.state().etalon_words = {"Alma", "korte", "szilva", "es"};
  }

  // The words of the editor shown as unknown (blue and italic).
  static QStringList UnknownWords(TMainForm& form) {
    QStringList unknown;
    const QString text = form.Editor()->toPlainText();
    int start = 0;
    // The loop runs one step past the end, so the last word is still closed off at i ==
    // text.size() even though no whitespace follows it.
    for (int i = 0; i <= text.size(); ++i) {
      if (i < text.size() && !text[i].isSpace()) continue;
      if (i > start) {
        QTextCursor cursor(form.Editor()->document());
        // charFormat reports the format of the character before the cursor, so position start + 1
        // gives the word's first character. For example, in "Alma kortte" the second word starts
        // at 5 and the cursor at 6 reads the 'k'.
        cursor.setPosition(start + 1);
        const QTextCharFormat format = cursor.charFormat();
        if (format.fontItalic() &&
            format.foreground().color() == QColor(Qt::blue)) {
          unknown << text.mid(start, i - start);
        }
      }
      // start always moves past the whitespace character. With two whitespace characters in a row,
      // i == start at the next one, so no empty word is tested.
      start = i + 1;
    }
    return unknown;
  }

 private slots:
  void MarksWordsNotInTheEtalon_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("unknown");
    // A word is only checked once whitespace follows it. That is why the last row, which has no
    // trailing space, expects no marks yet.
    QTest::newRow("all known") << "Alma korte es szilva " << QStringList();
    QTest::newRow("one unknown") << "Alma kortte es " << QStringList{"kortte"};
    QTest::newRow("punctuation at the ends")
        << "Alma, korte. " << QStringList();
    // "alma" is not expected here because the work's first letter is capitalized when typed (the
    // stopwatch test expects "egy" to become "Egy"). It then matches "Alma", while "Korte" is
    // still compared case-sensitively and fails.
    QTest::newRow("case counts") << "alma Korte " << QStringList{"Korte"};
    QTest::newRow("over a line break")
        << "Alma kortte\rszilva " << QStringList{"kortte"};
    QTest::newRow("a word still being typed") << "Alma kortte" << QStringList();
  }

  void MarksWordsNotInTheEtalon() {
    QFETCH(QString, typed);
    QFETCH(QStringList, unknown);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    StartWork(form);
    int flashes = 0;
    form.typing().hooks().flash_etalon_window = [&flashes] { ++flashes; };
    // Type takes a C string, so the row's QString is passed as UTF-8.
    Type(form, typed.toUtf8().constData());
    QCOMPARE(UnknownWords(form), unknown);
    // Each unknown word is expected to flash the etalon window exactly once.
    QCOMPARE(flashes, static_cast<int>(unknown.size()));
    // AnyOnLine(0) must agree with the colours: true exactly when some word on the first line was
    // marked.
    QCOMPARE(form.typing().spelling_marks().AnyOnLine(0), !unknown.isEmpty());
    // Typing goes on in black.
    Type(form, "x");
    // The char format at End is the format of the last character, the "x" just typed, so this
    // checks that the mark does not carry over to new text.
    QTextCursor end(form.Editor()->document());
    end.movePosition(QTextCursor::End);
    QVERIFY(!end.charFormat().fontItalic());
  }

  void NothingIsMarkedOutsideATimedWritingOrWithTheBoxOff() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    StartWork(form);
    form.state().timing_running = false;
    Type(form, "Alma kortte ");
    QVERIFY(UnknownWords(form).isEmpty());
    form.state().timing_running = true;
    // Unchecking the box named HibazasJelzese stops marking even while timing runs.
    form.findChild<QCheckBox*>(QStringLiteral("HibazasJelzese"))
        ->setChecked(false);
    Type(form, "szilvva ");
    QVERIFY(UnknownWords(form).isEmpty());
    QVERIFY(!form.typing().spelling_marks().AnyOnLine(0));
  }

  void ACorrectedWordTurnsBlackAgain() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    StartWork(form);
    // Turning on the correction keys lets Backspace edit inside the text rather than only at its
    // end.
    form.state().correction_keys_on = true;
    Type(form, "Alma kortte szilva");
    QCOMPARE(UnknownWords(form), QStringList{"kortte"});
    QVERIFY(form.typing().spelling_marks().At(0, 5));
    QTextCursor cursor = form.Editor()->textCursor();
    cursor.setPosition(10);  // after "kortt"
    form.Editor()->setTextCursor(cursor);
    QTest::keyClick(form.Editor(), Qt::Key_Backspace);
    // Backspace at position 10 removes the second 't' (index 9), which leaves "korte".
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("Alma korte szilva"));
    QVERIFY(UnknownWords(form).isEmpty());
    QVERIFY(!form.typing().spelling_marks().AnyOnLine(0));
    // The re-check puts the caret back where it was.
    QCOMPARE(form.Editor()->textCursor().position(), 9);
  }

  void IsKnownWordUsesTheEtalonWords() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    StartWork(form);
    QVERIFY(form.typing().IsKnownWord("korte,"));
    QVERIFY(!form.typing().IsKnownWord("Korte"));
    // Adding a word to etalon_words makes it known at once, with no refresh call in between.
    form.state().etalon_words.push_back("Korte");
    QVERIFY(form.typing().IsKnownWord("Korte"));
  }
};

}  // namespace billora

QTEST_MAIN(billora::SpellingViewTest)
#include "spelling_view_test.moc"
