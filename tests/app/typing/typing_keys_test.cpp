// Typing sequences through the editor's key handlers.

#include <QAction>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/typing/typing_controller.h"
#include "engine/measures/status_texts.h"
#include "engine/records/etalon_analysis.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

using namespace typing_test;

// Tests that drive the main form's key handlers with press and release events from the `Type`,
// `Key` and `Enter` helpers, then check the editor text, the caret, the status panels, the
// keystroke and correction counts, the enabled actions and the prompter's messages. Every slot
// builds its own `ScriptedPrompter` and `TMainForm`, so no state passes between tests. Each
// `_data` slot supplies the rows that the slot of the same name without `_data` fetches with
// `QFETCH`. Tests choose a mode by setting state fields before typing, such as `etalon_chosen`,
// `correction_keys_on` and `read_only_view`. Some tests swap the clock or the hooks for lambdas so
// that timing and calls can be observed.
class TypingKeysTest : public QObject {
  Q_OBJECT

 private:
  // `textCursor()` returns a copy, so the moved cursor has to be set back on the editor before the
  // caret really moves.
  static void CaretTo(TMainForm& form, int position) {
    QTextCursor cursor = form.Editor()->textCursor();
    cursor.setPosition(position);
    form.Editor()->setTextCursor(cursor);
  }

 private slots:
  // The first five rows expect a capital. These are the first letter, an accented one, and a
  // letter after ". ", "! " or "? ". The Enter row and the last four rows expect no change: a
  // letter after an Enter typed first, a numbered point, a letter right after the stop, after two
  // spaces, or after a comma. A typed "\r" shows as "\n" in the plain text.
  void Capitalisation_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first small a") << "a"
                                   << "A";
    QTest::newRow("first small ő") << "őz"
                                   << "Őz";
    QTest::newRow("after an Enter typed first") << "\ra"
                                                << "\na";
    QTest::newRow("after a full stop and a space") << "Ez jó. mi"
                                                   << "Ez jó. Mi";
    QTest::newRow("after ! and ?") << "Ó! ha? de"
                                   << "Ó! Ha? De";
    QTest::newRow("accented after a full stop") << "Ez. ű"
                                                << "Ez. Ű";
    QTest::newRow("numbered point") << "1. pont"
                                    << "1. pont";
    QTest::newRow("directly after the full stop") << "Ez.mi"
                                                  << "Ez.mi";
    QTest::newRow("after two spaces") << "Ez.  mi"
                                      << "Ez.  mi";
    QTest::newRow("after a comma") << "Ez, mi"
                                   << "Ez, mi";
  }

  // Besides the text, this checks that the capitalisation aid never opens a message through the
  // prompter.
  void Capitalisation() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    // The row's text goes through UTF-8 because `Type` takes a C string and types it one character
    // at a time.
    Type(form, typed.toUtf8().constData());
    QCOMPARE(form.Editor()->toPlainText(), shown);
    QVERIFY(prompter.shown().empty());
  }

  // With an etalon chosen a letter becomes a capital only where the etalon
  // has that capital: the aid never makes a word the etalon does not have.
  void CapitalisationFollowsTheEtalon_data() {
    QTest::addColumn<QString>("etalon");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The etalon has no capitals, so even the letter after Enter stays small.
    QTest::newRow("finger drill")
        << "asdf jklé asdf jklé\nasdf jklé asdf jklé\n"
        << "asdf jklé asdf jklé\rasdf jklé"
        << "asdf jklé asdf jklé\nasdf jklé";
    QTest::newRow("abbreviation") << "Ez pl. alma és körte.\n"
                                  << "Ez pl. alma"
                                  << "Ez pl. alma";
    QTest::newRow("sentences with capitals") << "Alma. Körte és szilva.\n"
                                             << "alma. körte"
                                             << "Alma. Körte";
    // "az" is skipped in the typing, yet the capitals still match the etalon's sentences: "Körte"
    // and the second "Ez" get them, and the small "pl." is left alone.
    QTest::newRow("a word left out before")
        << "Ez az alma. Körte is van. Ez pl. szilva.\n"
        << "Ez alma. körte van. ez pl. szilva"
        << "Ez alma. Körte van. Ez pl. szilva";
    // The etalon's "alma" after its title line is small, so the typed text is not capitalised at
    // all.
    QTest::newRow("after a title line") << "Gyakorlat\n\nalma. körte\n"
                                        << "alma. körte"
                                        << "alma. körte";
    // Typing beyond the etalon's end goes on matching from its start, where "alma" is small, so
    // the extra words stay small.
    QTest::newRow("the etalon again from its start")
        << "alma. Körte. alma\n"
        << "alma. körte. alma. alma"
        << "alma. Körte. alma. alma";
  }

  void CapitalisationFollowsTheEtalon() {
    QFETCH(QString, etalon);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    QString text = etalon;
    // The etalon is analysed in CRLF form, the form in which the tests compare the text snapshot.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    form.state().etalon = AnalyseEtalon(Cp(text.toUtf8().constData()), {});
    form.state().etalon_chosen = true;
    Type(form, typed.toUtf8().constData());
    QCOMPARE(form.Editor()->toPlainText(), shown);
  }

  void LockedKeysAreDiscarded_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");  // as X11 sends it with the key
    QTest::newRow("Backspace")
        << int(Qt::Key_Backspace) << QStringLiteral("\x08");
    QTest::newRow("Delete") << int(Qt::Key_Delete) << QStringLiteral("\x7f");
    QTest::newRow("Left") << int(Qt::Key_Left) << QString();
    QTest::newRow("Up") << int(Qt::Key_Up) << QString();
    QTest::newRow("Down") << int(Qt::Key_Down) << QString();
    QTest::newRow("Home") << int(Qt::Key_Home) << QString();
  }

  // Right after the key: nothing moved, nothing changed, nothing counted.
  void LockedKeysAreDiscarded() {
    QFETCH(int, key);
    QFETCH(QString, text);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    // "Alma\rfa" counts 8 keystrokes: 2 for the capital A, 3 for "lma", 1 for Enter and 2 for
    // "fa". This matches `TypingStatus(8, 0)` below.
    Type(form, "Alma\rfa");
    const int keystrokes = form.state().current_keystrokes;
    Key(form, key, text);
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("Alma\nfa"));
    // Position 7 is the end of "Alma\nfa", and `CaretStatus(2, 3)` is the same spot on the second
    // line.
    QCOMPARE(form.Editor()->textCursor().position(), 7);
    QCOMPARE(form.PanelText(0), CaretStatus(2, 3));
    QCOMPARE(form.PanelText(3), TypingStatus(8, 0));
    QCOMPARE(form.state().current_keystrokes, keystrokes);
    QCOMPARE(form.state().correction_count, 0);
    // After a discarded key, typing still appends and counts exactly one more keystroke.
    Type(form, "x");
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("Alma\nfax"));
    QCOMPARE(form.state().current_keystrokes, keystrokes + 1);
  }

  // The caret is clicked into the first line, but the "x" still lands at the end, and no
  // correction is counted.
  void TypingGoesToTheEndWhereverTheCaretWas() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    Type(form, "Alma\rfa");
    CaretTo(form, 2);  // a click into the first line
    Type(form, "x");
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("Alma\nfax"));
    QCOMPARE(form.state().correction_count, 0);
  }

  // Backspace removes the "k". Left only moves the caret before the last "a", and Delete removes
  // that "a". That gives "Alm" and two corrections, because Left is not counted.
  void CorrectionKeysCountDeleteAndBackspace() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.state().correction_keys_on = true;
    Type(form, "Almak");
    QTest::keyClick(form.Editor(), Qt::Key_Backspace);
    QTest::keyClick(form.Editor(), Qt::Key_Left);
    QTest::keyClick(form.Editor(), Qt::Key_Delete);
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("Alm"));
    QCOMPARE(form.state().correction_count, 2);
  }

  // "Alma\nfaág" is 9 characters long. A caret at 9 or 8 counts no correction, while one at 7 or
  // earlier counts one.
  void InsertingIntoTypedText_data() {
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("corrections");
    // The text is "Alma\nfaág": the second line starts at position 5.
    QTest::newRow("at the end") << 9 << 0;
    QTest::newRow("just before the last character") << 8 << 0;
    QTest::newRow("two before the end") << 7 << 1;
    QTest::newRow("on an earlier line") << 3 << 1;
  }

  void InsertingIntoTypedText() {
    QFETCH(int, caret);
    QFETCH(int, corrections);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.state().correction_keys_on = true;
    Type(form, "Alma\rfaág");
    CaretTo(form, caret);
    Type(form, "x");
    QCOMPARE(form.state().correction_count, corrections);
    // Whatever the caret, the text grows from 9 to 10 characters.
    QCOMPARE(form.Editor()->toPlainText().size(), 10);
  }

  // A capital letter and "?" weigh 2 keystrokes. Plain letters, Enter, space and the two symbols
  // weigh 1.
  void KeystrokeWeights_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("keystrokes");
    QTest::newRow("capital Ö") << "Ö" << 2;
    QTest::newRow("small ö") << "ö" << 1;
    QTest::newRow("Enter") << "\r" << 1;
    QTest::newRow("space") << " " << 1;
    QTest::newRow("question mark") << "?" << 2;
    QTest::newRow("ellipsis") << "…" << 1;
    QTest::newRow("currency sign") << "¤" << 1;
  }

  void KeystrokeWeights() {
    QFETCH(QString, typed);
    QFETCH(int, keystrokes);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    Type(form, "1");  // past the first keystroke, which is capitalised
    const int before = form.state().current_keystrokes;
    Type(form, typed.toUtf8().constData());
    QCOMPARE(form.state().current_keystrokes - before, keystrokes);
  }

  // The evaluation turns on only when two things hold: the count is past 30, and a key such as End
  // comes after the typed character.
  void TheThirtyFirstKeystrokeEnablesTheEvaluation() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.state().etalon_chosen = true;
    QAction* evaluation = form.ActionNamed(QStringLiteral("JavtsMenuItem"));
    auto* button = form.findChild<QAction*>(QStringLiteral("ToolButton7"));
    QVERIFY(button != nullptr);
    // These 30 digits give 30 keystrokes, since digits weigh 1.
    Type(form, "123456789012345678901234567890");
    QVERIFY(!evaluation->isEnabled());
    QTest::keyClick(form.Editor(), Qt::Key_End);  // 30 keystrokes: not yet
    QVERIFY(!evaluation->isEnabled());
    Type(form, "1");
    QCOMPARE(form.state().current_keystrokes, 31);
    QVERIFY(!evaluation->isEnabled());
    // At 31 keystrokes the End key enables both the menu item and its toolbar button.
    QTest::keyClick(form.Editor(), Qt::Key_End);
    QVERIFY(evaluation->isEnabled());
    QVERIFY(button->isEnabled());
  }

  // Without a chosen etalon, Enter leaves the evaluation off. Once `etalon_chosen` is set, the
  // same key turns it on.
  void EnterEnablesTheEvaluationOnlyWithAnEtalon() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    QAction* evaluation = form.ActionNamed(QStringLiteral("JavtsMenuItem"));
    Type(form, "ab\r");
    QVERIFY(!evaluation->isEnabled());
    form.state().etalon_chosen = true;
    Enter(form);
    QVERIFY(evaluation->isEnabled());
  }

  // Positions 5 to 10 hold "korte". Changing them through the document bypasses the key handlers.
  // On the next key the form shows "Hamis" once, puts the snapshot text back and appends the "k".
  void HamisAfterAMouseOvertype() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    Type(form, "Alma korte\rszilva");
    QVERIFY(prompter.shown().empty());
    // A word selected with the mouse and overtyped never passes the keys.
    QTextCursor cursor(form.Editor()->document());
    cursor.setPosition(5);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("XY"));
    Type(form, "k");
    QCOMPARE(prompter.shown().size(), size_t(1));
    QCOMPARE(prompter.shown()[0].text, std::string("Hamis"));
    QCOMPARE(prompter.shown()[0].kind, MessageKind::kInformation);
    QCOMPARE(form.Editor()->toPlainText(),
             QStringLiteral("Alma korte\nszilvak"));
    // The snapshot keeps paragraphs as CRLF in the `Cp` form. That is why it reads "\r\n" where
    // the editor shows "\n".
    QCOMPARE(form.state().text_snapshot, Cp("Alma korte\r\nszilvak"));
    // Typing normally after the restore brings up no second message.
    Type(form, " es");
    QCOMPARE(prompter.shown().size(), size_t(1));
  }

  // With correction keys on, the same mouse overtype is kept, and no message appears.
  void CorrectionKeysOnLeaveChangedTextAlone() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.state().correction_keys_on = true;
    Type(form, "Alma korte szilva");
    QTextCursor cursor(form.Editor()->document());
    cursor.setPosition(5);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("XY"));
    Key(form, Qt::Key_End);
    Type(form, "k");
    QVERIFY(prompter.shown().empty());
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("Alma XY szilvak"));
  }

  // After "Őz" and Enter the snapshot is valid and holds the CRLF text. `recent_chars[0]` holds
  // the "z".
  void TheSnapshotFollowsEveryKeyUp() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    Type(form, "Őz\r");
    QVERIFY(form.state().snapshot_valid);
    QCOMPARE(form.state().text_snapshot, Cp("Őz\r\n"));
    QCOMPARE(form.state().recent_chars[0], Cp("z")[0]);
  }

  // In a read-only view the characters still reach the editor, but nothing is counted and no
  // snapshot is taken.
  void AReadOnlyViewCountsNothing() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.state().read_only_view = true;
    Type(form, "a b");
    QCOMPARE(form.state().current_keystrokes, 0);
    QVERIFY(!form.state().snapshot_valid);
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("a b"));
  }

  // At an armed stopwatch without an etalon the first key only opens the
  // etalon choice; the first key typed after it starts the work and the clock.
  void TheFirstKeystrokeStartsTheWork() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    qint64 tick = 1000;
    const QDateTime start(QDate(2026, 12, 12), QTime(10, 0));
    // The lambdas capture `tick` and `start` by reference, so assigning `tick` later moves the
    // monotonic clock. The wall clock always reads `start`.
    form.typing().SetClock(
        {[&tick] { return tick; }, [&start] { return start; }});
    int stopwatch_shown = 0;
    int etalon_asked = 0;
    form.typing().hooks().show_stopwatch_running = [&] { ++stopwatch_shown; };
    form.typing().hooks().choose_etalon = [&] {
      ++etalon_asked;
      form.state().etalon_chosen = true;
    };
    form.state().etalon_words.assign(11, "szo");
    form.state().timed_armed = true;
    form.state().stored_work_loaded = true;
    QVERIFY(!form.ActionNamed(QStringLiteral("SpellingItem"))->isEnabled());
    // The first key only asks for the etalon: the text stays empty, nothing is counted and no
    // start tick is taken.
    Type(form, "a");
    QCOMPARE(etalon_asked, 1);
    QCOMPARE(form.Editor()->toPlainText(), QString());
    QCOMPARE(form.state().current_keystrokes, 0);
    QVERIFY(!form.state().timing_running);
    QCOMPARE(stopwatch_shown, 0);
    QCOMPARE(form.state().work_start_tick, qint64(-1));

    tick = 4000;
    // "b" at tick 4000 starts the work. It shows as "B" and weighs 2, and it takes 4000 as the
    // start tick and turns on the stopwatch once.
    Type(form, "b");
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("B"));
    QCOMPARE(form.state().current_keystrokes, 2);
    QVERIFY(form.ActionNamed(QStringLiteral("SpellingItem"))->isEnabled());
    QVERIFY(!form.ActionNamed(QStringLiteral("DMegnezItem"))->isEnabled());
    QVERIFY(form.state().timing_running);
    QVERIFY(!form.state().stored_work_loaded);
    QCOMPARE(etalon_asked, 1);
    QCOMPARE(stopwatch_shown, 1);
    QCOMPARE(form.state().work_start_tick, qint64(4000));
    QCOMPARE(form.state().work_start_time, start);
    // At tick 4250 the elapsed time is 4250 − 4000 = 250 ms. `work_end_time` is `start` plus those
    // 250 ms, while `last_key_time` is the wall clock read, which is still `start`.
    tick = 4250;
    Type(form, "c");
    QCOMPARE(stopwatch_shown, 1);
    QCOMPARE(form.state().elapsed_ms, qint64(250));
    QCOMPARE(form.state().work_end_time, start.addMSecs(250));
    QCOMPARE(form.state().last_key_time, start);
  }

  // Without an armed stopwatch the first key still records its tick, 500. Later keys keep it, so
  // at 900 the elapsed time is 900 − 500 = 400 ms, and the timing is not running.
  void AWorkStartTickIsTakenOnceWithoutATimedWriting() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    qint64 tick = 500;
    form.typing().SetClock(
        {[&tick] { return tick; }, [] { return QDateTime(); }});
    Type(form, "a");
    QCOMPARE(form.state().work_start_tick, qint64(500));
    QVERIFY(!form.state().timing_running);
    tick = 900;
    Type(form, "b");
    QCOMPARE(form.state().work_start_tick, qint64(500));
    QCOMPARE(form.state().elapsed_ms, qint64(400));
  }

  // Esc calls the hide hook only while `etalon_window_shown` is set. It does so even in a
  // read-only view.
  void EscHidesTheEtalonWindowInEveryMode() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    int hidden = 0;
    form.typing().hooks().hide_etalon_window = [&hidden] { ++hidden; };
    Key(form, Qt::Key_Escape, QStringLiteral("\x1b"));
    QCOMPARE(hidden, 0);
    form.state().etalon_window_shown = true;
    form.state().read_only_view = true;
    Key(form, Qt::Key_Escape, QStringLiteral("\x1b"));
    QCOMPARE(hidden, 1);
  }
};

}  // namespace billora

// `QTEST_MAIN` creates the application and runs every private slot. The included `.moc` file
// provides the meta-object code for `Q_OBJECT` classes in this `.cpp`.
QTEST_MAIN(billora::TypingKeysTest)
#include "typing_keys_test.moc"
