// The etalon window over the main window: what it shows, how the highlight
// follows the typing, where the window moves, and that it never keeps the
// keyboard.

#include "app/typing/etalon_window_control.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "app/shell/document_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/typing/etalon_window.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/typing_controller.h"
#include "app/typing/writing_aids.h"
#include "engine/records/etalon_analysis.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

using namespace typing_test;

namespace {

// A title line, "Gyakorlat" and an empty line, then three body lines. The tests expect the memo to
// start at "Első sor" and to show 3 lines, so the part up to the blank line stays out of the memo.
constexpr char kEtalon[] =
    "Az erdő\r\nGyakorlat\r\n\r\nElső sor a hosszú szövegben\r\n"
    "Második sor a hosszú szövegben\r\nHarmadik sor a hosszú szövegben\r\n";

// uses_enter is overwritten after the analysis, so the window title and the line-end marks follow
// the argument, not the analysed text.
void ChooseEtalon(TMainForm& form, bool uses_enter) {
  EtalonSettings settings;
  settings.plain_text = true;
  settings.short_task_repeats = 1;
  ProgramState& state = form.state();
  state.etalon = AnalyseEtalon(Cp(kEtalon), settings);
  state.etalon->uses_enter = uses_enter;
  state.etalon_chosen = true;
  state.last_etalon_path = "/tmp/Gyak12.txt";
}

EtalonWindowControl& Control(TMainForm& form) {
  return form.aids().etalon_window();
}

// QPlainTextEdit gives its lines joined by '\n', so a split on it yields one entry per memo line.
QStringList MemoLines(TMainForm& form) {
  return Control(form).window()->MemoT()->toPlainText().split(
      QLatin1Char('\n'));
}

// The expected highlight for a line is computed by EtalonFollower from the control's own display,
// so tests compare against that computation rather than fixed offsets.
std::optional<MemoSelection> LineSelection(TMainForm& form, int line) {
  return EtalonFollower::LineSelection(Control(form).display(), line);
}

}  // namespace

class EtalonWindowControlTest : public QObject {
  Q_OBJECT

 private slots:
  // Test mode points the writable standard paths at test locations, so settings saved by the forms
  // stay out of the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Without a chosen etalon, ShowTabla creates no window and leaves the shown flag false.
  void NothingWithoutAnEtalon() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    Control(form).ShowTabla();
    QVERIFY(Control(form).window() == nullptr);
    QVERIFY(!form.state().etalon_window_shown);
  }

  void ArmingShowsTheTextAfterTheHeader() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    ChooseEtalon(form, true);
    // Starting the stopwatch is enough to create and show the window.
    form.aids().stopwatch().PercClick(5);
    TTablaForm* window = Control(form).window();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QVERIFY(form.state().etalon_window_shown);
    // uses_enter true gives the spaced-out "ENTER HASZNÁLATTAL" prefix, then the etalon's title
    // line "Az erdő", padding and the Esc hint.
    QCOMPARE(window->windowTitle(),
             QString::fromUtf8("E N T E R H A S Z N Á L A T T A L - Az erdő    "
                               "        Bezárás - Esc"));
    // "Mindent mutat" is on: spaces and line ends show.
    QCOMPARE(MemoLines(form).first(),
             QString::fromUtf8("Első·sor·a·hosszú·szövegben¶"));
    QCOMPARE(window->Highlight(), LineSelection(form, 0));
  }

  void WithoutMarksAndEnterLayout() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    ChooseEtalon(form, false);
    // Triggering the action switches the marks off, so spaces and line ends show as plain text.
    // uses_enter false gives the other title prefix.
    form.ActionNamed(QStringLiteral("MutatItem"))->trigger();  // off
    Control(form).ShowTabla();
    QCOMPARE(MemoLines(form).first(),
             QString::fromUtf8("Első sor a hosszú szövegben"));
    QVERIFY(Control(form).window()->windowTitle().startsWith(
        QString::fromUtf8("Sorvégi enterek nélkül - ")));
  }

  void EnterMovesTheHighlightAndWraps() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    ChooseEtalon(form, true);
    Control(form).ShowTabla();
    const int shown = Control(form).display().shown();
    QCOMPARE(shown, 3);
    // Each Enter moves the highlight one body line down: from 0 to 1, then to 2.
    for (int line = 1; line < shown; ++line) {
      Enter(form);
      QCOMPARE(Control(form).window()->Highlight(), LineSelection(form, line));
    }
    Enter(form);  // on the last line: back to the first
    QCOMPARE(Control(form).follower().current_line(), 0);
    QCOMPARE(Control(form).window()->Highlight(), LineSelection(form, 0));
  }

  void WindowMovesDownWithTheWork() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    ChooseEtalon(form, true);
    Control(form).ShowTabla();
    TTablaForm* window = Control(form).window();
    // The top follows the keystroke count: 225 up to the 300th keystroke, 350 from the 301st, and
    // 110 at the 901st. Each count is set one short and Enter adds the last keystroke.
    QCOMPARE(window->pos().y(), 225);
    form.state().current_keystrokes = 300;
    Enter(form);  // the 301st keystroke
    QCOMPARE(window->pos().y(), 350);
    form.state().current_keystrokes = 900;
    Enter(form);
    QCOMPARE(window->pos().y(), 110);
    form.state().current_keystrokes = 100;
    // Unchecking AutoMozgat freezes the window even though the count fell to 100.
    form.findChild<QCheckBox*>(QStringLiteral("AutoMozgat"))
        ->click();  // off: stays
    QCOMPARE(window->pos().y(), 110);
    form.findChild<QCheckBox*>(QStringLiteral("AutoMozgat"))
        ->click();  // on: home step
    QCOMPARE(window->pos().y(), 225);
  }

  void KeysAndClicksInTheWindowBelongToTheEditor() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    ChooseEtalon(form, true);
    Control(form).ShowTabla();
    QPlainTextEdit* memo = Control(form).window()->MemoT();
    // The etalon starts with "Első": the first letter becomes its capital.
    QTest::keyClicks(memo, QStringLiteral("el"));
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("El"));
    QCOMPARE(form.state().current_keystrokes, 3);
    QCOMPARE(memo->toPlainText().left(4), QString::fromUtf8("Első"));

    // A click on the memo's second line moves the highlight there.
    const QRect second =
        memo->cursorRect(QTextCursor(memo->document()->findBlockByNumber(1)));
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier,
                      second.center());
    QCOMPARE(Control(form).window()->Highlight(), LineSelection(form, 1));
  }

  void EscAndTheMenuItemHideIt() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    ChooseEtalon(form, true);
    Control(form).ShowTabla();
    // Esc is pressed in the editor, yet it hides the etalon window.
    QTest::keyClick(form.Editor(), Qt::Key_Escape);
    QVERIFY(!Control(form).window()->isVisible());
    QAction* tabla = form.ActionNamed(QStringLiteral("TablaAuto"));
    // Esc hides the window but leaves the menu item checked. The first trigger therefore unchecks
    // it and the window stays hidden.
    QVERIFY(tabla->isChecked());
    tabla->trigger();  // unchecked: stays hidden
    QVERIFY(!Control(form).window()->isVisible());
    tabla->trigger();  // checked: shows
    QVERIFY(Control(form).window()->isVisible());
    tabla->trigger();
    QVERIFY(!Control(form).window()->isVisible());
  }

  void YellowFlashTurnsBackToAquaOnTheNextSecond() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    ChooseEtalon(form, true);
    Control(form).ShowTabla();
    QPlainTextEdit* memo = Control(form).window()->MemoT();
    // The memo's base colour is cyan. A flash turns it yellow, and the next Timer1 tick turns it
    // back.
    QCOMPARE(memo->palette().color(QPalette::Base), QColor(Qt::cyan));
    form.typing().hooks().flash_etalon_window();
    QCOMPARE(memo->palette().color(QPalette::Base), QColor(Qt::yellow));
    form.aids().Timer1Timer();
    QCOMPARE(memo->palette().color(QPalette::Base), QColor(Qt::cyan));
  }

  void NewDocumentGoesBackToTheFirstLine() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    ChooseEtalon(form, true);
    Control(form).ShowTabla();
    Enter(form);
    QCOMPARE(Control(form).follower().current_line(), 1);
    // The document is marked unmodified, so FileNew runs with no unsaved change pending.
    form.Editor()->document()->setModified(false);
    form.documents().FileNew();
    QCOMPARE(Control(form).follower().current_line(), 0);
    QCOMPARE(Control(form).window()->Highlight(), LineSelection(form, 0));
  }

  void StoppingTheStopwatchHidesIt() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    ChooseEtalon(form, true);
    // Stopping the stopwatch hides the window that starting it showed.
    form.aids().stopwatch().PercClick(2);
    QVERIFY(Control(form).window()->isVisible());
    form.aids().stopwatch().StopperKI();
    QVERIFY(!Control(form).window()->isVisible());
  }
};

}  // namespace billora

// QTEST_MAIN gives the test its main() and application object.
QTEST_MAIN(billora::EtalonWindowControlTest)
#include "etalon_window_control_test.moc"
