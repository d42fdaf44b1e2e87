// The typing area shows the engine's display lines: each paragraph's real
// layout (its QTextLayout lines) against WrapText, in the main window's
// editor with its own font, at the default and the wide typing width.

#include "app/shell/typing_layout.h"

#include <QRandomGenerator>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <string>
#include <vector>

#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "engine/text/display_lines.h"

namespace billora {
namespace {

// Joins `times` copies of `piece`; zero or a negative count gives an empty string.
QString Repeat(const QString& piece, int times) {
  QString out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The lines of the editor's layout, one text per line, paragraph after
// paragraph.
std::vector<std::string> ShownLines(const QTextEdit& editor) {
  // Each QTextLine gives a start and length inside its block's text, so a line's string keeps any
  // spaces Qt hangs at its end. Paragraph breaks never appear in it, because each paragraph is its
  // own block.
  std::vector<std::string> lines;
  for (QTextBlock block = editor.document()->begin(); block.isValid();
       block = block.next()) {
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      lines.push_back(
          FromQString(block.text().mid(line.textStart(), line.textLength())));
    }
  }
  return lines;
}

std::vector<std::string> EngineLines(const QString& text, int width) {
  // The engine is given CRLF paragraph breaks, so "a\nb" reaches DisplayLineTexts as "a\r\nb".
  QString crlf = text;
  crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return DisplayLineTexts(FromQString(crlf), width);
}

// Lines one under the other, each between bars, for a readable failure.
QString Shown(const std::vector<std::string>& lines) {
  // The bars make leading and trailing spaces visible when a QCOMPARE fails. For example, {"ab ",
  // ""} becomes "|ab |\n||\n".
  QString out;
  for (const std::string& line : lines)
    out += QLatin1Char('|') + ToQString(line) + "|\n";
  return out;
}

}  // namespace

class TypingLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test function, so no test reads or writes the user's real standard locations.
  void init() { QStandardPaths::setTestModeEnabled(true); }

  void LinesAreTheEngineDisplayLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    const QString sentence = QString::fromUtf8(
        "Az árvíztűrő tükörfúrógép javában dolgozott, miközben a szél fújt "
        "és az ősz sárga levelei hullottak a kertben. ");
    const QString hyphens = QString::fromUtf8(
        "A sárga-piros-zöld zászló és a fekete-fehér macska a kert-kapu "
        "mellett várt/ült reggel (kora) hajnalban, 2024-ben; jó|rossz? "
        "Igen!Nem.");
    // Each case is added at both widths, and the width is appended to the row name.
    for (const int width : {65, 72}) {
      const QByteArray w = QByteArray::number(width);
      QTest::newRow("Hungarian letters " + w) << Repeat(sentence, 6) << width;
      // The long word is 2 × width + 7 characters (137 at 65), so it cannot fit on a line and must
      // be cut within the word.
      QTest::newRow("a word longer than a line " + w)
          << QStringLiteral("ab ") +
                 Repeat(QStringLiteral("x"), 2 * width + 7) +
                 QStringLiteral(" vege")
          << width;
      QTest::newRow("double spaces " + w)
          << Repeat(QString::fromUtf8("alma  körte   szilva "), 8) << width;
      // The first paragraph fills the width exactly. The second is width − 5 b's plus " cccc ",
      // which is width + 1 characters (66 at 65), so only its last space runs past the edge.
      QTest::newRow("a line of exactly the width " + w)
          << Repeat(QStringLiteral("a"), width) + QStringLiteral("\n") +
                 Repeat(QStringLiteral("b"), width - 5) +
                 QStringLiteral(" cccc ") + Repeat(QStringLiteral("d"), 10)
          << width;
      QTest::newRow("hyphens, slashes and signs at the break " + w)
          << Repeat(hyphens, 4) << width;
      // At 65 there are 61 x's and a space, so "jav-" would end in column 66. The hyphen's break
      // point therefore lies just past the width.
      QTest::newRow("a hyphenated word across the width " + w)
          << Repeat(QStringLiteral("x"), width - 4) +
                 QStringLiteral(" jav-ában tovább")
          << width;
      // Six spaces follow width − 2 y's, so the spaces run past the edge before "z". The text then
      // ends in a paragraph of spaces only and an empty one.
      QTest::newRow("trailing spaces " + w)
          << Repeat(QStringLiteral("y"), width - 2) +
                 QStringLiteral("      z   \n   \n")
          << width;
      QTest::newRow("leading spaces before a word longer than a line " + w)
          << QStringLiteral("   ") + Repeat(QStringLiteral("w"), width + 3) +
                 QStringLiteral(" v")
          << width;
      // Two empty paragraphs come first. The row of "wwwww " pieces (13 at 65, 14 at 72) is longer
      // than a line and starts with three spaces.
      QTest::newRow("empty paragraphs and leading spaces " + w)
          << QStringLiteral("\n\n   ") +
                 Repeat(QStringLiteral("wwwww "), width / 5) +
                 QStringLiteral("\n")
          << width;
    }
  }

  void LinesAreTheEngineDisplayLines() {
    QFETCH(QString, text);
    QFETCH(int, width);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    QTextEdit* editor = form.Editor();
    // The window is sized and shown so the editor has a real viewport. The width is applied before
    // the text is set, and it is checked to stick afterwards.
    form.resize(1024, 700);
    form.show();
    ApplyTypingWidth(editor, width);
    editor->setPlainText(text);
    QCOMPARE(Shown(ShownLines(*editor)), Shown(EngineLines(text, width)));
    QCOMPARE(editor->lineWrapColumnOrWidth(), width);
  }

  // Texts no table foresaw: words, runs of spaces, signs Qt may break after,
  // long words and line breaks mixed at random, at widths across the range.
  // (A tab is left out: Qt hangs one at a line's end as it does a space.)
  void RandomTextsGiveTheEngineLines() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    QTextEdit* editor = form.Editor();
    const QStringList pieces = {
        QStringLiteral(" "),    QStringLiteral("  "),
        QStringLiteral("alma"), QString::fromUtf8("őszi"),
        QStringLiteral("-"),    QStringLiteral("/"),
        QStringLiteral("("),    QStringLiteral(")"),
        QStringLiteral("?"),    QStringLiteral("!"),
        QString::fromUtf8("„"), QString::fromUtf8("”"),
        QString::fromUtf8("–"), QStringLiteral("%"),
        QStringLiteral("\n"),   Repeat(QStringLiteral("x"), 40),
        QStringLiteral("2024"), QStringLiteral("."),
        QString(QChar::Nbsp)};
    // The fixed seed makes all 400 rounds the same on every run, so a failure can be reproduced.
    QRandomGenerator random(12);
    for (int round = 0; round < 400; ++round) {
      // The upper bound is exclusive: widths run from 8 to 115 and piece counts from 1 to 119.
      const int width = random.bounded(8, 116);
      QString text;
      const int count = random.bounded(1, 120);
      for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(pieces.size())];
      ApplyTypingWidth(editor, width);
      editor->setPlainText(text);
      // The engine reads a no-break space as a space.
      QString engine_text = text;
      engine_text.replace(QChar::Nbsp, QLatin1Char(' '));
      // The editor keeps the no-break space, so Qt's lines get the same replacement as the
      // engine's input before they are compared.
      QString seen = Shown(ShownLines(*editor));
      seen.replace(QChar::Nbsp, QLatin1Char(' '));
      const QString expected = Shown(EngineLines(engine_text, width));
      // On failure the message shows the width, then Qt's lines, then the engine's.
      QVERIFY2(seen == expected, qPrintable(QStringLiteral("width %1\n%2\n%3")
                                                .arg(width)
                                                .arg(seen, expected)));
    }
  }

  // Typing goes on at the end: the layout follows each change.
  void TheLayoutFollowsTyping() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    QTextEdit* editor = form.Editor();
    ApplyTypingWidth(editor, 65);
    const QString text = QString::fromUtf8(
        "Egy hosszú mondat, amely a sor végén jav-ában tördelődik; és még "
        "tovább "
        "folytatódik a következő sorokban is. ");
    QTextCursor cursor(editor->document());
    // Text is added one character at a time at the end, and the comparison runs after each insert.
    // This means the editor's incremental relayout must match a fresh wrap of the whole text.
    for (const QChar ch : Repeat(text, 3)) {
      cursor.movePosition(QTextCursor::End);
      cursor.insertText(QString(ch));
      QCOMPARE(Shown(ShownLines(*editor)),
               Shown(EngineLines(editor->toPlainText(), 65)));
    }
    // This deletes characters 10 to 39, a span that crosses display lines, and checks the layout
    // after the removal.
    cursor.setPosition(10);
    cursor.setPosition(40, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QCOMPARE(Shown(ShownLines(*editor)),
             Shown(EngineLines(editor->toPlainText(), 65)));
  }

  // A click lands where the character is drawn, and a caret moved a line
  // down goes to the next display line.
  void ClicksAndCaretMovesUseTheLines() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    QTextEdit* editor = form.Editor();
    form.resize(1024, 700);
    form.show();
    // The window must be exposed before cursorRect and the mouse click map to drawn pixels.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ApplyTypingWidth(editor, 65);
    // The text has 60 x's, then a space, so "sarga" starts at position 61. "sarga-" would end past
    // column 65, so the second display line begins at 61.
    const QString text = Repeat(QStringLiteral("x"), 60) +
                         QStringLiteral(" sarga-piros ") +
                         Repeat(QStringLiteral("alma "), 20);
    editor->setPlainText(text);
    QTextCursor at(editor->document());
    at.setPosition(63);  // "r" of "sarga", on the second display line
    const QRect place = editor->cursorRect(at);
    // The click lands 2 pixels right of the caret's centre before "r", inside that character, so
    // the caret should come to rest at 63.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier,
                      place.center() + QPoint(2, 0));
    QCOMPARE(editor->textCursor().position(), 63);
    QTextCursor start(editor->document());
    start.setPosition(2);
    // The caret moves from column 2 of the first display line to column 2 of the second line,
    // which starts at 61.
    start.movePosition(QTextCursor::Down);
    QCOMPARE(start.position(), 61 + 2);
    // The character at 63 is drawn lower than the document's start, which confirms it sits on a
    // later display line.
    QVERIFY(editor->cursorRect(at).top() >
            editor->cursorRect(QTextCursor(editor->document())).top());
  }

  void NoWrapKeepsEachParagraphOnOneLine() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    QTextEdit* editor = form.Editor();
    form.resize(800, 600);
    form.show();
    ApplyNoWrap(editor);
    // Each row is 112 characters, far wider than 65, so with wrapping on it would break.
    const QString row = Repeat(QStringLiteral("0> alma korte "), 8).left(115);
    editor->setPlainText(row + QStringLiteral("\n") + row);
    QCOMPARE(ShownLines(*editor),
             (std::vector<std::string>{FromQString(row), FromQString(row)}));
    QCOMPARE(editor->lineWrapMode(), QTextEdit::NoWrap);
    ApplyTypingWidth(editor, 65);
    // Going back to width 65 wraps each of the two rows onto two lines, four in all.
    QCOMPARE(ShownLines(*editor).size(), std::size_t{4});
  }
};

}  // namespace billora

QTEST_MAIN(billora::TypingLayoutTest)
#include "typing_layout_test.moc"
