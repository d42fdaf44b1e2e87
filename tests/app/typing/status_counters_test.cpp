// The caret position and the live counters of the status bar.

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/typing/typing_controller.h"
#include "engine/measures/evaluation.h"
#include "engine/measures/keystrokes.h"
#include "engine/measures/status_texts.h"
#include "engine/text/lines.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

using namespace typing_test;

namespace {

const std::vector<std::string> kEtalon = {
    "A nyelvtanulas kitartast es sok gyakorlast kivan.",
    "Minden reggel harminc percet olvasok angolul.",
    "Delutan a szavakat ismetlem egy kis fuzetbol.",
};

}  // namespace

class StatusCountersTest : public QObject {
  Q_OBJECT

 private:
  // block is the 0-based paragraph number, and column is the number of characters moved right from
  // that block's start.
  static void CaretTo(TMainForm& form, int block, int column) {
    QTextCursor cursor(form.Editor()->document()->findBlockByNumber(block));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    form.Editor()->setTextCursor(cursor);
  }

  // The evaluation of a work with one misspelt word on its second line, shown
  // in the editor as the evaluation command shows it.
  static Evaluation ShowEvaluation(TMainForm& form) {
    // Only the second line is changed, so the evaluation has exactly one misspelt row to point at.
    std::vector<std::string> work = kEtalon;
    work[1] = "Minden reggel harminc precet olvasok angolul.";
    return ShowEvaluation(form, work, kTypingWidth);
  }

  static Evaluation ShowEvaluation(TMainForm& form,
                                   const std::vector<std::string>& work,
                                   int width) {
    StoredEvaluationOptions options;
    options.width = width;
    options.enter_use = true;
    // Both the work and the etalon get a header line and a blank line, and all lines are joined
    // with CR LF and end with CR LF.
    Evaluation ev = EvaluateStoredWork(
        "Kiss Anna 9.A                         2026.12.12 10:00\r\n\r\n" +
            JoinCrLf(work) + "\r\n",
        "Nyelvtanulas\r\n\r\n" + JoinCrLf(kEtalon) + "\r\n", options);
    // Row 0 is skipped and rows 1 to row_count are shown, so editor block b holds table row b + 1.
    // The summary rows follow the table rows.
    std::vector<std::string> lines(
        ev.tables.rows.begin() + 1,
        ev.tables.rows.begin() + ev.tables.row_count + 1);
    lines.insert(lines.end(), ev.score.summary_rows.begin(),
                 ev.score.summary_rows.end());
    // NoWrap keeps each table row as one display line, so the caret's line matches the row number.
    form.Editor()->setLineWrapMode(QTextEdit::NoWrap);
    // CR LF is reduced to LF so that each row becomes one editor paragraph and not a paragraph
    // plus an empty one.
    form.Editor()->setPlainText(
        ToQString(JoinCrLf(lines)).replace("\r\n", "\n"));
    // Panel 2 holds the view mode that the status updates look at, as the stopwatch tests also
    // check through kEvaluationViewMode.
    form.SetPanelText(2, Cp("Javítás"));
    return ev;
  }

 private slots:
  void TypingShowsTheCaretLengthAndCorrections() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.state().correction_keys_on = true;
    Type(form, "Alma\rkortex");
    QTest::keyClick(form.Editor(), Qt::Key_Backspace);
    QCOMPARE(form.PanelText(0), CaretStatus(2, 6));
    QCOMPARE(form.PanelText(3), TypingStatus(11, 1));
    QTest::keyClick(form.Editor(), Qt::Key_Home);
    QCOMPARE(form.PanelText(0), CaretStatus(2, 1));
  }

  void LinesAreTheDisplayLinesOfTheTypingWidth() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    std::string text;
    for (int i = 0; i < 14; ++i)
      text += "alma ";  // 70 characters, one paragraph
    form.Editor()->setPlainText(QString::fromStdString(text));
    form.Editor()->moveCursor(QTextCursor::End);
    QCOMPARE(form.PanelText(0), CaretStatus(2, 6));
    CaretTo(form, 0, 65);
    QCOMPARE(form.PanelText(0), CaretStatus(2, 1));
    CaretTo(form, 0, 64);
    QCOMPARE(form.PanelText(0), CaretStatus(1, 65));
  }

  void OtherViewsAndClosingLeavePanelThreeAlone() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    // Panel 3 is given a value that typing would otherwise overwrite, so the test can show that it
    // is left alone.
    form.SetPanelText(3, "Etalon 1");
    form.SetPanelText(2, "Etalon");
    Type(form, "ab");
    // With panel 2 showing another view ("Etalon"), typing does not touch panel 3.
    QCOMPARE(form.PanelText(3), std::string("Etalon 1"));
    form.SetPanelText(2, "");
    // Closing is checked separately, with panel 2 cleared first so that only the closing flag
    // explains why panel 3 is kept.
    form.state().closing = true;
    Type(form, "c");
    QCOMPARE(form.PanelText(3), std::string("Etalon 1"));
    QCOMPARE(form.PanelText(0), CaretStatus(1, 3));
  }

  void TheEvaluationViewShowsTheEtalonUnderTheCaret() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    int hidden = 0;
    // The hook counts how often the etalon window is asked to hide while the caret moves in the
    // evaluation.
    form.typing().hooks().hide_etalon_window = [&hidden] { ++hidden; };
    const Evaluation ev = ShowEvaluation(form);
    QVERIFY(ev.evaluated.ok());
    // The controller keeps a pointer to ev.tables, so ev must stay alive for as long as the caret
    // is moved.
    form.typing().SetEvaluationTables(&ev.tables);
    const int row = ev.first_row + 1;  // 1-based line of the misspelt row
    // find gives a 0-based column within the row's text. The editor block is row - 1 because the
    // shown lines start at rows[1].
    const int column = static_cast<int>(ev.tables.rows[row].find("precet"));
    CaretTo(form, row - 1, column);
    // Panel 3 shows the etalon text at that place, which starts with the correct word.
    QCOMPARE(form.PanelText(3), std::string("percet olvasok "));
    // The column leaves the error prefix out.
    QCOMPARE(form.PanelText(0), CaretStatus(row, column + 1 - 2));
    QVERIFY(hidden > 0);

    // Panel 1 is set to something so the test can see that moving onto a row clears it.
    form.SetPanelText(1, "x");
    CaretTo(form, ev.first_row - 1, 4);
    const int first_line = CountEvaluationKeystrokes(kEtalon[0]) + 1;
    // On a row of the first line, panel 3 shows a progress status built from the first etalon
    // line's evaluation keystrokes plus one.
    QCOMPARE(form.PanelText(3), EvaluationProgressStatus(first_line, 0));
    QCOMPARE(form.PanelText(1), std::string());

    CaretTo(form, ev.last_row + 2, 3);  // the summary
    QCOMPARE(form.PanelText(3), std::string());
    // A value put in panel 3 by hand must survive a move onto the header, which is not part of the
    // table.
    form.SetPanelText(3, Cp("Feltöltés folyamatban"));
    CaretTo(form, 0, 3);  // the header
    QCOMPARE(form.PanelText(3), Cp("Feltöltés folyamatban"));
  }

  // The first two lines typed as one, then a misspelt word: the caret on it
  // shows the third etalon line's word.
  void AfterARunOnRowTheEtalonTextIsTheRowsOwn() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    const std::vector<std::string> work = {
        kEtalon[0] + " " + kEtalon[1],
        "Delutan a szavakat ismetlem egy kis fuzetbul.",
    };
    // A width of 110 lets the two joined etalon lines stand as one row.
    const Evaluation ev = ShowEvaluation(form, work, 110);
    QVERIFY(ev.evaluated.ok());
    // The test goes on only if the first row contains a '#'.
    QVERIFY(ev.tables.rows[ev.first_row].find('#') != std::string::npos);
    form.typing().SetEvaluationTables(&ev.tables);
    const int row = ev.first_row + 1;
    const int column = static_cast<int>(ev.tables.rows[row].find("fuzetbul"));
    CaretTo(form, row - 1, column);
    // The word under the caret is matched against the third etalon line, so the run-on row is
    // counted as having used up two etalon lines.
    QCOMPARE(form.PanelText(3), std::string("fuzetbol."));
  }

  void TheEvaluationViewWithoutTablesShowsNothing() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    // SetEvaluationTables is never called, so the controller has no tables even though the
    // evaluation view is set.
    ShowEvaluation(form);
    form.SetPanelText(3, "x");
    CaretTo(form, 3, 4);
    QCOMPARE(form.PanelText(3), std::string());
  }
};

}  // namespace billora

QTEST_MAIN(billora::StatusCountersTest)
#include "status_counters_test.moc"
