/*
 * Tests how the main typing window limits its own size and lays out its editors. Each test builds
 * a fresh Window from the shared test support, sets the remembered size or teacher mode, then
 * shows and resizes the form. The tests then compare the size the form actually takes. Typing goes
 * through key events sent straight to the editor, so the keystroke count and snapshot state come
 * from the form's own typing handling. The last test checks that the second editor sits exactly
 * over the first and that the text frame margins are set without marking the document modified.
 */
#include "app/shell/window_sizing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTextEdit>
#include <QTextFrame>

#include "tests/app/shell/document_test_support.h"

namespace billora {

using document_test::Window;

namespace {

// Keystrokes as the keyboard sends them, through the typing rules.
void Type(TMainForm& form, const QString& text) {
  // Each character goes as a press followed by a release, with Qt::Key_unknown as the key and the
  // character as the event text, so the editor has only the text to go on.
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                    QString(ch));
    QApplication::sendEvent(form.Editor(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier,
                      QString(ch));
    QApplication::sendEvent(form.Editor(), &release);
  }
}

}  // namespace

class WindowSizingTest : public QObject {
  Q_OBJECT

 private slots:
  // Only the first showing is remembered: the later 800 x 400 resize, hide and show leave the
  // stored 903 x 446 in place.
  void RemembersTheFirstShownSize() {
    Window window;
    window.form().resize(903, 446);
    window.form().show();
    QCOMPARE(window.commands().environment().remembered_size, QSize(903, 446));
    window.form().resize(800, 400);
    window.form().hide();
    window.form().show();
    QCOMPARE(window.commands().environment().remembered_size, QSize(903, 446));
  }

  // Four typed letters leave a keystroke count above zero and a valid snapshot, which is the work
  // in progress that makes a shrink into a strip.
  void ShrunkWindowWhileTypingBecomesAStrip() {
    Window window;
    window.commands().environment().remembered_size = QSize(1000, 700);
    window.form().show();
    Type(window.form(), QStringLiteral("Alma"));
    QVERIFY(window.state().current_keystrokes > 0);
    QVERIFY(window.state().snapshot_valid);

    window.form().resize(400, 200);

    // With a remembered width of 1000, the strip is 1000 / 2 - 12 = 488 pixels wide and 100 high,
    // whatever size was requested.
    QCOMPARE(window.form().size(), QSize(1000 / 2 - 12, 100));
  }

  // Every row starts from a remembered 1000 x 700. A teacher gets 1000 x 350, the remembered width
  // with half of the 700 height. A 1200-wide request is cut to 1024. While typing, 600 x 400 is
  // kept because it counts as big enough.
  void ShrinkingRules_data() {
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<bool>("typing");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("result");
    QTest::newRow("no work in progress")
        << false << false << QSize(400, 200) << QSize(400, 200);
    QTest::newRow("teacher")
        << true << false << QSize(400, 200) << QSize(1000, 350);
    QTest::newRow("wide window is cut")
        << false << false << QSize(1200, 600) << QSize(1024, 600);
    QTest::newRow("big enough while typing")
        << false << true << QSize(600, 400) << QSize(600, 400);
  }

  void ShrinkingRules() {
    QFETCH(bool, teacher);
    QFETCH(bool, typing);
    QFETCH(QSize, requested);
    QFETCH(QSize, result);
    Window window;
    window.commands().environment().remembered_size = QSize(1000, 700);
    window.state().teacher_mode = teacher;
    window.form().show();
    if (typing) Type(window.form(), QStringLiteral("Alma"));
    window.form().resize(requested);
    QCOMPARE(window.form().size(), result);
  }

  // After a resize, both editors must share one geometry, so the second covers the first exactly.
  void EtalonEditorLiesOverTheEditor() {
    Window window;
    window.form().show();
    window.form().resize(800, 500);
    QCOMPARE(window.form().EditorE()->geometry(), window.editor()->geometry());
    // Text 2 pixels from the sides, none above, and no change to the text.
    const QTextFrameFormat frame =
        window.editor()->document()->rootFrame()->frameFormat();
    QCOMPARE(frame.leftMargin(), 2.0);
    QCOMPARE(frame.rightMargin(), 2.0);
    QCOMPARE(frame.topMargin(), 0.0);
    QVERIFY(!window.editor()->document()->isModified());
  }
};

}  // namespace billora

QTEST_MAIN(billora::WindowSizingTest)
#include "window_sizing_test.moc"
