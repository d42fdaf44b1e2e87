/*
 * Tests the main window's formatting toolbar by triggering its named actions and setting its size
 * and font boxes, then reading back the editor's character and paragraph formats. Each test builds
 * its own Window from the test support, puts text in with PutText and sets the selection through
 * the editor's cursor before a control is used. The reverse path is checked too: moving the caret
 * sets the buttons and boxes from the text, a read-only view or a closing state stops this, and a
 * selection can call the etalon hook. A final test saves the formatted text, reopens it and
 * compares the styled documents.
 */
#include "app/shell/formatting_controls.h"

#include <QAction>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

#include "app/shell/rich_text_bridge.h"
#include "tests/app/shell/document_test_support.h"

namespace billora {

using document_test::Window;

namespace {

// "Alma Korte" with "Korte" selected.
void SelectSecondWord(Window& window) {
  window.PutText("Alma Korte");
  QTextCursor cursor = window.editor()->textCursor();
  // Positions 5 to 10 cover "Korte", since "Alma " fills 0 to 4.
  cursor.setPosition(5);
  cursor.setPosition(10, QTextCursor::KeepAnchor);
  window.editor()->setTextCursor(cursor);
}

// A cursor's charFormat is that of the character just before the position, so FormatAt(8) reads
// inside "Korte" and FormatAt(3) reads the "m" of "Alma".
QTextCharFormat FormatAt(Window& window, int position) {
  QTextCursor cursor(window.editor()->document());
  cursor.setPosition(position);
  return cursor.charFormat();
}

// Triggering the action runs the same slot as a toolbar or menu click.
void Click(Window& window, const char* name) {
  window.form().ActionNamed(QString::fromLatin1(name))->trigger();
}

}  // namespace

class FormattingControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void StyleButtonsFormatTheSelection_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("bold") << "BoldButton";
    QTest::newRow("italic") << "ItalicButton";
    QTest::newRow("underline") << "UnderlineButton";
  }

  void StyleButtonsFormatTheSelection() {
    QFETCH(QString, button);
    Window window;
    SelectSecondWord(window);
    // Reads, at a position, only the style that belongs to the button under test.
    auto style_at = [&](int position) {
      const QTextCharFormat format = FormatAt(window, position);
      if (button == "BoldButton") return format.fontWeight() >= QFont::Bold;
      if (button == "ItalicButton") return format.fontItalic();
      return format.fontUnderline();
    };
    Click(window, button.toLatin1().constData());
    // Toggling on also leaves the button shown as checked.
    QVERIFY(window.form().ActionNamed(button)->isChecked());
    QVERIFY(style_at(8));
    QVERIFY(!style_at(3));
    Click(window, button.toLatin1().constData());  // and off again
    QVERIFY(!style_at(8));
  }

  void WithoutASelectionTheTypingAttributesChange() {
    Window window;
    window.PutText("Alma");
    Click(window, "BoldButton");
    // Without a selection only the typing format turns bold; "Alma" keeps its weight until new
    // text is typed.
    QVERIFY(window.editor()->currentCharFormat().fontWeight() >= QFont::Bold);
    QVERIFY(FormatAt(window, 2).fontWeight() < QFont::Bold);
    window.editor()->insertPlainText(QStringLiteral("X"));
    // FormatAt(5) reads the fifth character, the X typed after "Alma".
    QVERIFY(FormatAt(window, 5).fontWeight() >= QFont::Bold);
  }

  void SizeAndFontBoxesFormatTheSelection() {
    Window window;
    SelectSecondWord(window);
    auto* size = window.form().findChild<QSpinBox*>("FontSize");
    auto* font = window.form().findChild<QComboBox*>("FontName");
    // At least two fonts are needed so a different one can be chosen.
    QVERIFY(font->count() > 1);
    size->setValue(20);
    // Chooses whichever index is not current so the change signal fires.
    const int other = font->currentIndex() == 0 ? 1 : 0;
    font->setCurrentIndex(other);
    QCOMPARE(FormatAt(window, 8).fontPointSize(), 20.0);
    QCOMPARE(FormatAt(window, 8).fontFamilies().toStringList().value(0),
             font->itemText(other));
    // "m" lies outside the selection and keeps its size.
    QVERIFY(FormatAt(window, 3).fontPointSize() != 20.0);
  }

  void AlignmentButtonsSetTheParagraph_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("alignment");
    QTest::newRow("left, tag 0") << "LeftAlign" << int(Qt::AlignLeft);
    QTest::newRow("right, tag 1") << "RightAlign" << int(Qt::AlignRight);
    QTest::newRow("centre, tag 2") << "CenterAlign" << int(Qt::AlignHCenter);
  }

  void AlignmentButtonsSetTheParagraph() {
    QFETCH(QString, button);
    QFETCH(int, alignment);
    Window window;
    window.PutText("Alma");
    // Starting from justified makes each of the three buttons a real change, left included.
    window.editor()->setAlignment(Qt::AlignJustify);
    Click(window, button.toLatin1().constData());
    // Masked to the horizontal bits so that only the horizontal setting is compared.
    QCOMPARE(int(window.editor()->textCursor().blockFormat().alignment() &
                 Qt::AlignHorizontal_Mask),
             alignment);
    // One button of the group is down at a time.
    int checked = 0;
    // The three alignment buttons act as one group, so exactly one may be checked after a click.
    for (const char* name : {"LeftAlign", "RightAlign", "CenterAlign"}) {
      checked +=
          window.form().ActionNamed(QString::fromLatin1(name))->isChecked();
    }
    QCOMPARE(checked, 1);
  }

  void BulletsGoOnAndOff() {
    Window window;
    window.PutText("Alma");
    Click(window, "BulletsButton");
    QVERIFY(window.editor()->textCursor().currentList() != nullptr);
    Click(window, "BulletsButton");
    QVERIFY(window.editor()->textCursor().currentList() == nullptr);
    // Turning bullets off also takes the list indent back to 0.
    QCOMPARE(window.editor()->textCursor().blockFormat().indent(), 0);
  }

  void ReadOnlyViewIsNeverFormatted() {
    Window window;
    SelectSecondWord(window);
    window.state().read_only_view = true;
    // Snapshot of the styled text taken before any control is used, to prove nothing changed.
    const StyledDocument before =
        ToStyledDocument(*window.editor()->document());
    Click(window, "BoldButton");
    Click(window, "CenterAlign");
    Click(window, "BulletsButton");
    window.form().findChild<QSpinBox*>("FontSize")->setValue(30);
    QVERIFY(ToStyledDocument(*window.editor()->document()) == before);
    QVERIFY(window.editor()->textCursor().currentList() == nullptr);
    // The controls show the text's format again.
    QVERIFY(!window.form().ActionNamed("BoldButton")->isChecked());
    QVERIFY(!window.form().ActionNamed("BulletsButton")->isChecked());
    QVERIFY(window.form().ActionNamed("LeftAlign")->isChecked());
  }

  void SelectionChangeShowsTheFormatAtTheCaret() {
    Window window;
    QTextCursor cursor(window.editor()->document());
    QTextCharFormat plain;
    plain.setFontPointSize(12);
    // Builds "sima " at 12 points, then "kiemelt" at 18 points bold and italic, in one
    // right-aligned paragraph.
    cursor.insertText(QStringLiteral("sima "), plain);
    QTextCharFormat styled;
    styled.setFontPointSize(18);
    styled.setFontWeight(QFont::Bold);
    styled.setFontItalic(true);
    cursor.insertText(QStringLiteral("kiemelt"), styled);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.setBlockFormat(right);

    QTextCursor caret = window.editor()->textCursor();
    // Position 9 lies inside "kiemelt", which starts at 5, so the controls should show its format.
    caret.setPosition(9);
    window.editor()->setTextCursor(caret);
    QVERIFY(window.form().ActionNamed("BoldButton")->isChecked());
    QVERIFY(window.form().ActionNamed("ItalicButton")->isChecked());
    QVERIFY(!window.form().ActionNamed("UnderlineButton")->isChecked());
    QVERIFY(window.form().ActionNamed("RightAlign")->isChecked());
    // The size box shows 18 only; setting it there must not format the text.
    QCOMPARE(window.form().findChild<QSpinBox*>("FontSize")->value(), 18);
    // Showing the size did not format anything.
    QCOMPARE(FormatAt(window, 3).fontPointSize(), 12.0);

    // Position 2 is inside "sima ", so bold goes off and the size shows 12.
    caret.setPosition(2);
    window.editor()->setTextCursor(caret);
    QVERIFY(!window.form().ActionNamed("BoldButton")->isChecked());
    QCOMPARE(window.form().findChild<QSpinBox*>("FontSize")->value(), 12);

    // Once closing has begun the controls stay as they are.
    window.state().closing = true;
    caret.setPosition(9);
    window.editor()->setTextCursor(caret);
    // Bold stays unchecked from the previous caret place although position 9 is bold.
    QVERIFY(!window.form().ActionNamed("BoldButton")->isChecked());
  }

  void EtalonWindowFollowsALongSelectionInTheEvaluationView_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("etalon");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("shown");
    // The hook fires only in the "Javítás" view with an etalon chosen and a selection of four
    // characters; three characters, no etalon or an empty panel text give no call.
    QTest::newRow("four characters") << "Javítás" << true << 4 << true;
    QTest::newRow("three characters") << "Javítás" << true << 3 << false;
    QTest::newRow("no etalon") << "Javítás" << false << 4 << false;
    QTest::newRow("typing") << "" << true << 4 << false;
  }

  void EtalonWindowFollowsALongSelectionInTheEvaluationView() {
    QFETCH(QString, mode);
    QFETCH(bool, etalon);
    QFETCH(int, selected);
    QFETCH(bool, shown);
    Window window;
    window.PutText("Alma Korte");
    // Panel 2 holds the mode text that the selection handling reads.
    window.form().SetPanelText(2, FromQString(mode));
    window.state().etalon_chosen = etalon;
    int showings = 0;
    // Counts calls instead of opening a real etalon window.
    window.commands().hooks().show_etalon_at_selection = [&] { ++showings; };
    QTextCursor cursor = window.editor()->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(selected, QTextCursor::KeepAnchor);
    window.editor()->setTextCursor(cursor);
    // Only whether the hook ran is checked, not how many times.
    QCOMPARE(showings > 0, shown);
  }

  void ToolbarFormatsSurviveASave() {
    Window window;
    SelectSecondWord(window);
    Click(window, "BoldButton");
    Click(window, "UnderlineButton");
    window.form().findChild<QSpinBox*>("FontSize")->setValue(16);
    Click(window, "CenterAlign");
    const StyledDocument shown = ToStyledDocument(*window.editor()->document());
    const std::string path = window.Path("kiemelt.rtf");
    // Queues the answer of the save dialog, so FileSaveAs writes to this path with no dialog
    // shown.
    window.dialogs().QueueSave(path);
    window.commands().FileSaveAs();
    QVERIFY(window.commands().OpenDocument(path));
    const StyledDocument reloaded =
        ToStyledDocument(*window.editor()->document());
    // The reopened text must equal the one on screen before saving, runs and paragraph formats
    // alike.
    QVERIFY(reloaded == shown);
    // Formatting only "Korte" splits the paragraph into runs, and "Korte" is the last one.
    const TextRun& korte = reloaded.paragraphs.front().runs.back();
    QCOMPARE(korte.text, std::string("Korte"));
    QVERIFY(korte.format.bold && korte.format.underline);
    // Sizes are kept in half points: 16 points is 32.
    QCOMPARE(korte.format.half_points, 32);
    QVERIFY(reloaded.paragraphs.front().format.alignment == Alignment::kCenter);
  }
};

}  // namespace billora

QTEST_MAIN(billora::FormattingControlsTest)
#include "formatting_controls_test.moc"
