// The editor's CP1250 text and display lines, kept paragraph by paragraph,
// against a conversion of the whole editor after every kind of change.

#include "app/shell/editor_text.h"

#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <functional>

#include "app/shell/qt_text.h"
#include "engine/text/display_lines.h"
#include "engine/typing/caret_lines.h"

using Edit = std::function<void(QTextEdit&)>;
// Registers the edit-function type with Qt's meta-type system so a QTest data column can carry one
// lambda per row.
Q_DECLARE_METATYPE(Edit)

namespace billora {

// Each data row is one kind of editor change; the test checks that EditorText's kept text, display
// lines and offset mapping still equal a conversion made from scratch afterwards.
class EditorTextTest : public QObject {
  Q_OBJECT

 private:
  // Builds the reference text: the editor's plain text with every "\n" widened to "\r\n" before
  // conversion, so "a\nb" is compared as "a\r\nb".
  static std::string Whole(const QTextEdit& editor) {
    QString text = editor.toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQString(text);
  }

  // Selects from `from` to `to`; equal values give an empty selection, so insertText then inserts
  // at that position instead of replacing anything.
  static QTextCursor Range(QTextEdit& editor, int from, int to) {
    QTextCursor cursor(editor.document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor;
  }

 private slots:
  void FollowsEveryChange_data() {
    QTest::addColumn<Edit>("edit");
    QTest::newRow("typing at the end") << Edit([](QTextEdit& e) {
      QTextCursor cursor(e.document());
      cursor.movePosition(QTextCursor::End);
      cursor.insertText(QString::fromUtf8("ő"));
    });
    QTest::newRow("a character overtyped") << Edit(
        [](QTextEdit& e) { Range(e, 0, 1).insertText(QStringLiteral("X")); });
    QTest::newRow("an Enter inside a line") << Edit(
        [](QTextEdit& e) { Range(e, 3, 3).insertText(QStringLiteral("\n")); });
    QTest::newRow("two lines joined")
        << Edit([](QTextEdit& e) { Range(e, 5, 6).removeSelectedText(); });
    QTest::newRow("a stretch over lines replaced") << Edit([](QTextEdit& e) {
      Range(e, 2, 14).insertText(QStringLiteral("x\ny\nz"));
    });
    QTest::newRow("everything replaced") << Edit([](QTextEdit& e) {
      e.setPlainText(QString::fromUtf8("Új\n\nszöveg"));
    });
    QTest::newRow("everything cleared")
        << Edit([](QTextEdit& e) { e.clear(); });
    QTest::newRow("colours over lines") << Edit([](QTextEdit& e) {
      QTextCharFormat format;
      format.setFontItalic(true);
      Range(e, 1, 12).mergeCharFormat(format);
    });
    QTest::newRow("a line break inside a paragraph") << Edit([](QTextEdit& e) {
      Range(e, 2, 2).insertText(QString(QChar::LineSeparator));
    });
    QTest::newRow("a no-break space") << Edit(
        [](QTextEdit& e) { Range(e, 1, 1).insertText(QString(QChar::Nbsp)); });
    QTest::newRow("a narrower wrap")
        << Edit([](QTextEdit& e) { e.setLineWrapColumnOrWidth(7); });
    QTest::newRow("no wrap")
        << Edit([](QTextEdit& e) { e.setLineWrapMode(QTextEdit::NoWrap); });
  }

  void FollowsEveryChange() {
    QFETCH(Edit, edit);
    QTextEdit editor;
    // A fixed column width of kTypingWidth makes the wrap width reported by WrapWidth known, so
    // the display lines below can be recomputed independently.
    editor.setLineWrapMode(QTextEdit::FixedColumnWidth);
    editor.setLineWrapColumnOrWidth(kTypingWidth);
    editor.setPlainText(
        QString::fromUtf8("Első sor\nmásodik sor, ami hosszabb\n\nnegyedik"));
    EditorText text(&editor);
    QCOMPARE(text.Text(), Whole(editor));  // the first look converts everything
    edit(editor);
    edit(editor);  // twice: the second change lands on converted paragraphs
    const std::string whole = Whole(editor);
    QCOMPARE(text.Text(), whole);
    // The display lines must match DisplayLineSpans of the whole text at the current wrap width,
    // which is all the "narrower wrap" and "no wrap" rows change.
    QVERIFY(text.Lines() == DisplayLineSpans(whole, text.WrapWidth()));
    // Positions run up to characterCount() - 1, which takes in the end of the document after the
    // last character.
    for (int position = 0; position < editor.document()->characterCount();
         ++position) {
      // Every caret position must survive the round trip through a byte offset and back unchanged.
      QCOMPARE(text.PositionOf(text.OffsetOf(position)), position);
    }
  }
};

}  // namespace billora

QTEST_MAIN(billora::EditorTextTest)
#include "editor_text_test.moc"
