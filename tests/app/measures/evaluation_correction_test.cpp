// The manual correction of an evaluation document: a right click on a
// selected error prefix, THibaForm, the corrected summary and the move to
// the next row with errors.

#include "app/measures/evaluation_correction.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "app/measures/hiba_form.h"
#include "tests/app/measures/evaluation_test_support.h"

namespace billora {

using namespace evaluation_test;

namespace {

// Errors on two rows: one word on the second and one on the fourth line.
void EvaluateTwoErrorWork(Station& station) {
  // Errors go on etalon line indices 1 and 3, so the evaluation has two error rows, each with the
  // prefix "1>".
  std::vector<std::string> work = WorkWithErrorOn(
      EtalonTextLines(Station::kEtalon), 1, "gyakorol", "gyakorl");
  work = WorkWithErrorOn(work, 3, Cp("fárad"), "farad");
  station.TypeWork(work);
  station.command().JavitasClick();
}

void Select(Station& station, int line, int column, int length) {
  // The cursor starts at the block's first character. It moves column characters right, then
  // extends the selection by length characters.
  QTextCursor cursor(station.editor()->document()->findBlockByNumber(line));
  cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
  cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, length);
  station.editor()->setTextCursor(cursor);
}

void RightPress(Station& station) {
  // The press point is fixed; which row gets corrected depends on the current selection, not on
  // where the press lands.
  QTest::mousePress(station.editor()->viewport(), Qt::RightButton, {},
                    QPoint(5, 5));
}

struct DialogSeen {
  // Window title of the THibaForm, which carries the 1-based row number.
  QString title;
  // Text of the EHin field, that is, the row's old error count.
  QString shown;
};

// Answers the next THibaForm with `count` once it is up.
void AnswerDialog(int count, DialogSeen& seen) {
  // The dialog is modal and blocks inside RightPress, so the answer must be scheduled beforehand.
  // A 10 ms timer polls until a THibaForm is the active modal widget, then stops and deletes
  // itself. seen must outlive that moment.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, count, &seen] {
    auto* form = qobject_cast<THibaForm*>(QApplication::activeModalWidget());
    if (form == nullptr) return;
    poll->stop();
    poll->deleteLater();
    seen.title = form->windowTitle();
    seen.shown = form->findChild<QLineEdit*>("EHin")->text();
    // The new count goes into EHout. The dialog is then confirmed by clicking BitBtn1.
    form->findChild<QSpinBox*>("EHout")->setValue(count);
    QTest::mouseClick(form->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
  });
  poll->start(10);
}

int Count(const std::vector<std::string>& lines, const std::string& text) {
  int count = 0;
  // Counts lines that equal text exactly; partial matches are not counted.
  for (const std::string& line : lines) count += line == text;
  return count;
}

}  // namespace

class EvaluationCorrectionTest : public QObject {
  Q_OBJECT

 private slots:
  void TwoCorrectionsKeepOneSummaryAndWalkTheErrorRows() {
    Station station;
    EvaluateTwoErrorWork(station);
    const int first = station.LineStarting("1>");
    QVERIFY(first > 0);
    // Used to locate the correction summary, which is appended after the original evaluation.
    const int original_lines = static_cast<int>(station.Lines().size());

    Select(station, first, 0, 2);
    DialogSeen seen;
    AnswerDialog(0, seen);
    RightPress(station);
    QCOMPARE(seen.title,
             QString::fromUtf8("Hiba korrekció - %1. sor").arg(first + 1));
    QCOMPARE(seen.shown, QStringLiteral("1"));

    std::vector<std::string> lines = station.Lines();
    QVERIFY(lines[first].starts_with("0>"));
    QCOMPARE(station.FormatAt(first, 0).foreground().color(),
             QColor(0, 128, 0));
    QVERIFY(station.FormatAt(first, 0).fontWeight() < QFont::Bold);
    // The first correction adds one blank line and an eight-line corrected summary. The note
    // naming the row and the old and new count comes first, and the summary's error count drops
    // from 2 to 1.
    QCOMPARE(static_cast<int>(lines.size()), original_lines + 1 + 8);
    QCOMPARE(lines[original_lines], "");
    QCOMPARE(lines[original_lines + 1], Cp("  Hibaszám javítva a ") +
                                            std::to_string(first + 1) +
                                            ". sorban: 1 helyett 0");
    QCOMPARE(lines[original_lines + 4], Cp("  Hibaszám:        1"));
    QVERIFY(
        lines[original_lines + 7].ends_with(Cp("  (Javítószerkezet nélkül)")));
    QCOMPARE(station.FormatAt(original_lines + 2, 4).foreground().color(),
             QColor(0, 128, 0));
    // The evaluation object itself is updated, not only the text.
    QCOMPARE(station.command().last_evaluation()->tables.total_errors, 1);
    // The next row with errors is selected for the next right click.
    const int second = station.LineStarting("1>");
    // After a correction, the next "1>" prefix below is selected, so another right press goes
    // straight on to it.
    QVERIFY(second > first);
    QTextCursor cursor = station.editor()->textCursor();
    QCOMPARE(station.editor()
                 ->document()
                 ->findBlock(cursor.selectionStart())
                 .blockNumber(),
             second);
    QCOMPARE(cursor.selectedText(), QStringLiteral("1>"));

    // The context menu that follows the press does not pop up.
    bool menu = false;
    // A popup would appear asynchronously. The timer checks for it after 50 ms and closes it if
    // found, and the 60 ms wait lets it fire.
    QTimer::singleShot(50, [&menu] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        menu = true;
        popup->close();
      }
    });
    QContextMenuEvent context(
        QContextMenuEvent::Mouse, QPoint(5, 5),
        station.editor()->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(station.editor()->viewport(), &context);
    QTest::qWait(60);
    QVERIFY(!menu);

    AnswerDialog(0, seen);
    RightPress(station);
    lines = station.Lines();
    // A second correction replaces the earlier summary and does not append a new one. Only the
    // notes accumulate, so the text grows by one more line (9 instead of 8).
    QCOMPARE(Count(lines, Cp("  *** JAVÍTOTT ÉRTÉKELÉS ***")), 1);
    QCOMPARE(Count(lines, Cp("  Hibaszám:        0")), 1);
    QCOMPARE(static_cast<int>(lines.size()), original_lines + 1 + 9);
    QVERIFY(lines[original_lines + 2].starts_with(Cp("  Hibaszám javítva a ") +
                                                  std::to_string(second + 1) +
                                                  ". sorban: 1 helyett 0"));
    QCOMPARE(lines.back(), "            ******");
    // No row with errors is left: the caret steps back from the end.
    cursor = station.editor()->textCursor();
    // With no error row left, nothing is selected and the caret stands at characterCount() - 2,
    // the end of the text.
    QVERIFY(!cursor.hasSelection());
    QCOMPARE(cursor.position(),
             station.editor()->document()->characterCount() - 2);
  }

  void BlankPrefixOpensWithZeroAndCancelChangesNothing() {
    Station station;
    EvaluateTwoErrorWork(station);
    const int first = station.LineStarting("1>");
    const QString before = station.editor()->toPlainText();
    std::vector<std::string> asked;
    station.command().correction().SetAsk(
        [&asked](int row, const std::string& old) {
          asked.push_back(std::to_string(row) + ":" + old);
          return std::optional<std::string>();
        });
    // The row above the first error row has a blank prefix, which is offered as old count "0".
    // After the cancel, the selection moves on to the next error row.
    Select(station, first - 1, 0, 2);
    RightPress(station);
    QCOMPARE(asked, std::vector<std::string>{std::to_string(first) + ":0"});
    QCOMPARE(station.editor()->toPlainText(), before);
    QCOMPARE(station.editor()->textCursor().selectionStart(),
             station.editor()->document()->findBlockByNumber(first).position());
  }

  void OnlyARightPressOnASelectedPrefixCorrects_data() {
    // Only a right press on a two-character selection at column 0, in the evaluation view, asks
    // for a correction. cleared marks the row where the press just drops the selection.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("view");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("inside the row: the selection goes")
        << int(Qt::RightButton) << 3 << 2 << true << true;
    QTest::newRow("three characters")
        << int(Qt::RightButton) << 0 << 3 << true << false;
    QTest::newRow("nothing selected")
        << int(Qt::RightButton) << 0 << 0 << true << false;
    QTest::newRow("left button")
        << int(Qt::LeftButton) << 0 << 2 << true << false;
    QTest::newRow("not the evaluation view")
        << int(Qt::RightButton) << 0 << 2 << false << false;
  }

  void OnlyARightPressOnASelectedPrefixCorrects() {
    QFETCH(int, button);
    QFETCH(int, column);
    QFETCH(int, length);
    QFETCH(bool, view);
    QFETCH(bool, cleared);
    Station station;
    EvaluateTwoErrorWork(station);
    int asked = 0;
    station.command().correction().SetAsk([&asked](int, const std::string&) {
      ++asked;
      return std::optional<std::string>("0");
    });
    // Changing panel 2 away from the evaluation text tells the correction that it is not in the
    // evaluation view.
    if (!view) station.form().SetPanelText(2, "Dolgozat");
    const QString before = station.editor()->toPlainText();
    Select(station, station.LineStarting("1>"), column, length);
    // OnMouseDown1 returns true only when it handled the press. Here that happens only by clearing
    // a selection inside the row.
    const bool used =
        station.command().correction().OnMouseDown1(Qt::MouseButton(button));
    QCOMPARE(asked, 0);
    QCOMPARE(station.editor()->toPlainText(), before);
    QCOMPARE(used, cleared);
    if (cleared) QVERIFY(!station.editor()->textCursor().hasSelection());
  }
};

}  // namespace billora

QTEST_MAIN(billora::EvaluationCorrectionTest)
#include "evaluation_correction_test.moc"
