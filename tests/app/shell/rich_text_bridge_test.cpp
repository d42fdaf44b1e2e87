/*
 * Checks that a StyledDocument survives loading into a QTextDocument and reading back with
 * ToStyledDocument, and then a further trip through WriteRtf and ReadRtf. The document has two
 * paragraphs: the first holds three runs (plain, red bold underlined, blue italic at half_points
 * 24) with a left indent of 720, and the second is a single centred run. Each stage compares whole
 * documents with operator==, so any attribute lost on the way fails.
 */
#include "app/shell/rich_text_bridge.h"

#include <QTest>
#include <QTextDocument>

#include "engine/shell/rtf_reader.h"
#include "engine/shell/rtf_writer.h"

namespace billora {

class RichTextBridgeTest : public QObject {
  Q_OBJECT

 private slots:
  void FormatsSurviveTheEditorAndAnRtfRoundTrip() {
    StyledDocument doc;
    Paragraph first;
    CharFormat plain;
    // Both coloured formats start as copies of plain, so each differs from the default only in the
    // fields set below.
    CharFormat red = plain;
    red.color = kRed;
    red.bold = true;
    red.underline = true;
    CharFormat blue = plain;
    blue.color = kBlue;
    blue.italic = true;
    blue.half_points = 24;
    first.runs = {
        {"\xC1rv\xEDzt\xFBr\xF5 ", plain}, {"hiba", red}, {" v\xE9ge", blue}};
    first.format.left_indent = 720;
    Paragraph second;
    second.runs = {{"m\xE1sodik", plain}};
    second.format.alignment = Alignment::kCenter;
    doc.paragraphs = {first, second};

    QTextDocument editor;
    LoadStyledDocument(doc, editor);
    QCOMPARE(editor.toPlainText(),
             QString::fromUtf8("Árvíztűrő hiba vége\nmásodik"));
    StyledDocument back = ToStyledDocument(editor);
    QVERIFY(back == doc);

    // Saved and loaded again through RTF.
    const Expected<StyledDocument> reread = ReadRtf(WriteRtf(back));
    QVERIFY(reread.ok());
    QTextDocument reloaded;
    LoadStyledDocument(*reread, reloaded);
    QVERIFY(ToStyledDocument(reloaded) == doc);
  }
};

}  // namespace billora

QTEST_MAIN(billora::RichTextBridgeTest)
#include "rich_text_bridge_test.moc"
