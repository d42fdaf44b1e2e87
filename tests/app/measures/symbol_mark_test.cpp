// The mark of a missing letter: the Symbol font's 214 in the documents, and
// on screen the square root sign it stands for, never the "Ö" that byte is
// in CP1250 (a letter the student could have typed).

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "app/shell/rich_text_bridge.h"
#include "tests/app/measures/evaluation_test_support.h"

namespace billora {

using namespace evaluation_test;

namespace {

// "gyakorol" typed as "gyakorl": one letter missing.
std::vector<std::string> MissingLetterWork() {
  return WorkWithErrorOn(EtalonTextLines(Station::kEtalon), 1, "gyakorol",
                         "gyakorl");
}

const QString kShown = QStringLiteral("gyakor\u221Al");

// The block of `document` that begins with the error prefix "1>".
QTextBlock ErrorRow(const QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid();
       block = block.next()) {
    if (block.text().startsWith(QStringLiteral("1>"))) return block;
  }
  return {};
}

QTextCharFormat FormatOf(const QTextBlock& block, int column) {
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column + 1);
  return cursor.charFormat();
}

}  // namespace

class SymbolMarkTest : public QObject {
  Q_OBJECT

 private slots:
  void FreshEvaluationShowsTheSign() {
    Station station;
    station.TypeWork(MissingLetterWork());
    station.command().JavitasClick();
    const QTextBlock row = ErrorRow(*station.editor()->document());
    QVERIFY(row.isValid());
    QVERIFY2(row.text().contains(kShown), qPrintable(row.text()));
    QVERIFY(!row.text().contains(QChar(0xD6)));
    // The sign keeps the mark's font and colour.
    const QTextCharFormat format =
        FormatOf(row, row.text().indexOf(QChar(0x221A)));
    QCOMPARE(format.fontFamilies().toStringList().value(0),
             QStringLiteral("Symbol"));
    QCOMPARE(format.foreground().color(),
             QColor(kRed.red, kRed.green, kRed.blue));
  }

  void ReopenedEvaluationShowsTheSignAndItsFileKeepsTheSymbolByte() {
    Station station;
    station.TypeWork(MissingLetterWork());
    station.command().JavitasClick();
    // The day's file went from the editor through the rich-text transfer.
    const std::string rtf = ReadBytes(station.layout().daily_file);
    QVERIFY(rtf.find("\\fcharset2 Symbol;") != std::string::npos);
    QVERIFY(rtf.find("gyakor\\f1") != std::string::npos);
    QVERIFY(rtf.find(" \\'d6\\f0") != std::string::npos);

    QTextDocument reopened;
    QVERIFY(LoadRtfFile(station.layout().daily_file, reopened));
    const QTextBlock row = ErrorRow(reopened);
    QVERIFY(row.isValid());
    QVERIFY2(row.text().contains(kShown), qPrintable(row.text()));
    QVERIFY(!row.text().contains(QChar(0xD6)));

    // Read back from the screen, the mark is the Symbol byte again.
    const StyledDocument back = ToStyledDocument(reopened);
    bool symbol_byte = false;
    for (const Paragraph& paragraph : back.paragraphs) {
      for (const TextRun& run : paragraph.runs) {
        if (run.format.font == kSymbolFont &&
            run.text == std::string(1, '\xD6')) {
          symbol_byte = true;
        }
      }
    }
    QVERIFY(symbol_byte);
  }
};

}  // namespace billora

QTEST_MAIN(billora::SymbolMarkTest)
#include "symbol_mark_test.moc"
