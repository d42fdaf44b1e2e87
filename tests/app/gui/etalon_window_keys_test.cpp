// Keys typed on the real keyboard of the X display while the pointer rests
// on the etalon window: on a display where the keyboard follows the pointer
// they reach the etalon window first, and must end up in the editor all the
// same. The keys come from the X server (xdotool), not from Qt's test
// functions.

#include <QCursor>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

#include "app/typing/etalon_window.h"
#include "app/typing/etalon_window_control.h"
#include "app/typing/writing_aids.h"
#include "tests/app/gui/gui_support.h"

namespace billora {

using namespace gui_test;

class EtalonWindowKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void KeysTypedOverTheEtalonWindowGoToTheEditor() {
    const QString xdotool =
        QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!xdotool.isEmpty(),
             "xdotool is missing (scripts/install-deps.sh installs it)");
    ClassroomStation station;
    QVERIFY(station.station_set());
    Student student;  // an untimed work
    DialogAnswerer answerer(
        [&student](QWidget* shown) { return student.Answer(shown); });
    TMainForm& form = station.Start();
    QTRY_VERIFY_WITH_TIMEOUT(station.ready(), 30000);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(KeyToFocus(Qt::Key_E, QString(), Qt::ControlModifier));
    TTablaForm* etalon_window = form.aids().etalon_window().window();
    QVERIFY(etalon_window != nullptr);
    QTRY_VERIFY(etalon_window->isVisible());
    QTextEdit* editor = form.Editor();
    QVERIFY(!editor->isReadOnly());
    QVERIFY(editor->document()->isEmpty());

    // The dialogs have closed and nothing gave the keyboard back: the X
    // server sends the keys to the window under the pointer.
    QCursor::setPos(etalon_window->frameGeometry().center());
    QTRY_VERIFY(etalon_window->frameGeometry().contains(QCursor::pos()));
    QProcess typist;
    typist.start(xdotool,
                 {QStringLiteral("type"), QStringLiteral("--delay"),
                  QStringLiteral("40"), QStringLiteral("Alma es korte")});
    QTRY_VERIFY_WITH_TIMEOUT(typist.state() == QProcess::NotRunning, 20000);
    QCOMPARE(typist.exitCode(), 0);

    QTRY_COMPARE(editor->toPlainText(), QStringLiteral("Alma es korte"));
    QCOMPARE(form.state().current_keystrokes, 14);  // "A" counts two
    QCOMPARE(QGuiApplication::focusWindow(), form.windowHandle());
  }
};

}  // namespace billora

QTEST_MAIN(billora::EtalonWindowKeysTest)
#include "etalon_window_keys_test.moc"
