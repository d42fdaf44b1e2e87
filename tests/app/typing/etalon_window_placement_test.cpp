// Where the etalon window sits over a maximised main window while a work
// grows: never over the menu bar, the toolbar or the line being typed, and
// never holding the keyboard.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/typing/etalon_window.h"
#include "app/typing/etalon_window_control.h"
#include "app/typing/writing_aids.h"
#include "engine/records/etalon_analysis.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

using namespace typing_test;

namespace {

constexpr char kEtalon[] =
    "Az erdő\r\n\r\nElső sor a szövegben\r\nMásodik sor\r\nHarmadik sor\r\n"
    "Negyedik sor\r\nÖtödik sor\r\nHatodik sor\r\n";

void ChooseEtalon(TMainForm& form) {
  EtalonSettings settings;
  settings.plain_text = true;
  settings.short_task_repeats = 1;
  ProgramState& state = form.state();
  state.etalon = AnalyseEtalon(Cp(kEtalon), settings);
  state.etalon->uses_enter = true;
  state.etalon_chosen = true;
  state.last_etalon_path = "/tmp/Erdo.txt";
}

EtalonWindowControl& Control(TMainForm& form) {
  return form.aids().etalon_window();
}

QRect Global(const QWidget* widget) {
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The line being typed, across the typing area, in screen coordinates.
QRect CaretLine(TMainForm& form) {
  QTextEdit* editor = form.Editor();
  const QRect caret = editor->cursorRect();
  const QPoint top = editor->viewport()->mapToGlobal(caret.topLeft());
  return QRect(Global(editor).left(), top.y(), editor->width(), caret.height());
}

}  // namespace

class EtalonWindowPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Lines typed (each ended with Enter) and the keystrokes counted so far:
  // the moving rule's top is 225 up to 300, 350 to 599, 475 to 900, then 110.
  void StaysClearOfBarsAndTheTypedLine_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("keystrokes");
    QTest::addColumn<int>("rule_top");
    QTest::addColumn<bool>("moved");  // the rule's place covers the line
    QTest::newRow("first line") << 0 << 0 << 225 << false;
    QTest::newRow("third line, 301st keystroke") << 3 << 300 << 350 << false;
    QTest::newRow("the line reaches the window") << 8 << 100 << 225 << true;
    QTest::newRow("sixth line, 601st keystroke") << 6 << 600 << 475 << false;
    QTest::newRow("the line inside the lower window")
        << 22 << 600 << 475 << true;
    QTest::newRow("top of the screen, line in it") << 3 << 900 << 110 << true;
    QTest::newRow("top of the screen, line far below")
        << 14 << 900 << 110 << false;
  }
  void StaysClearOfBarsAndTheTypedLine() {
    QFETCH(int, lines);
    QFETCH(int, keystrokes);
    QFETCH(int, rule_top);
    QFETCH(bool, moved);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect desk = form.screen()->availableGeometry();
    QCOMPARE(form.frameGeometry().size(), desk.size());
    ChooseEtalon(form);
    Control(form).ShowTabla();
    for (int line = 0; line < lines; ++line) {
      Type(form, "sor");
      form.state().current_keystrokes = keystrokes;
      Enter(form);
    }
    if (lines == 0) {
      form.state().current_keystrokes = keystrokes;
      Type(form, "A");
    }
    TTablaForm* window = Control(form).window();
    QVERIFY(window->isVisible());
    QCOMPARE(Control(form).wanted_top(), rule_top);

    const QRect placed = window->frameGeometry();
    const QRect menu = Global(form.menuBar());
    const QRect bar =
        Global(form.findChild<QToolBar*>(QStringLiteral("StandardToolBar")));
    const QRect typing = Global(form.Editor());
    const QRect caret = CaretLine(form);
    QVERIFY2(!placed.intersects(menu), "over the menu bar");
    QVERIFY2(!placed.intersects(bar), "over the toolbar");
    QVERIFY2(!placed.intersects(caret), "over the line being typed");
    QVERIFY(placed.top() >= typing.top() && placed.bottom() <= typing.bottom());
    QCOMPARE(placed.left(), desk.left() + 1);
    // Where the rule's place is clear it is kept exactly.
    QCOMPARE(placed.top() != desk.top() + rule_top, moved);
  }

  void TheLineBeingTypedPushesTheWindowDownTheScreen() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ChooseEtalon(form);
    Control(form).ShowTabla();
    TTablaForm* window = Control(form).window();
    const int home = window->frameGeometry().top();
    // Lines up to the window's top edge, then one more.
    while (CaretLine(form).bottom() + 4 < home) {
      Type(form, "sor");
      Enter(form);
    }
    QVERIFY(window->frameGeometry().top() > home);
    QVERIFY(window->frameGeometry().top() > CaretLine(form).bottom());
  }

  void KeysOverTheWindowGoToTheEditor() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ChooseEtalon(form);
    Control(form).ShowTabla();
    TTablaForm* window = Control(form).window();
    QVERIFY(window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(window->testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(window->focusPolicy(), Qt::NoFocus);
    QCOMPARE(window->MemoT()->focusPolicy(), Qt::NoFocus);
    QVERIFY(QApplication::focusWidget() != window->MemoT());

    // The window itself gets the keys where the window under the mouse
    // does; so does its memo.
    // "El" as the etalon's first word: the first letter becomes a capital.
    const QString typed = QStringLiteral("e");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
    QApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier,
                      typed);
    QApplication::sendEvent(window, &release);
    QKeyEvent memo_press(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier,
                         QStringLiteral("l"));
    QApplication::sendEvent(window->MemoT(), &memo_press);
    QCOMPARE(form.Editor()->toPlainText(), QStringLiteral("El"));
    QCOMPARE(form.state().current_keystrokes, 3);
  }
};

}  // namespace billora

QTEST_MAIN(billora::EtalonWindowPlacementTest)
#include "etalon_window_placement_test.moc"
