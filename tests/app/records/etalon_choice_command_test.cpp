// The etalon choice driven through the main window: the file dialog, the
// analysis as the editor and EditorE show it, the refusals, the kept text,
// the margins, the stopwatch questions and the task-series hand-over.

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>

#include "app/typing/etalon_window.h"
#include "app/typing/etalon_window_control.h"
#include "app/typing/typing_controller.h"
#include "engine/records/etalon_choice.h"
#include "engine/shell/document_rules.h"
#include "engine/typing/stopwatch.h"
#include "tests/app/records/choice_test_support.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

using namespace choice_test;

namespace {

QString Utf8Text(const char* utf8) { return QString::fromUtf8(utf8); }

// A line of words of exactly `length` characters.
std::string LineOf(int length) {
  // Repeats "szo " until the length is reached, cuts it to that length and sets the last character
  // to 'x', so the line never ends in a space. For example, 6 gives "szo szo ", then "szo sz",
  // then "szo sx".
  std::string line;
  while (static_cast<int>(line.size()) < length) line += "szo ";
  line.resize(length);
  line.back() = 'x';
  return line;
}

// Lines the typing area shows for `count` letters typed without a space,
// the typed text taken back afterwards.
int TypedLinesHolding(TMainForm& form, int count) {
  // The typed letters contain no space, so the text cannot break at a word. It fills one line
  // while the typing width holds it and two lines once it overflows.
  typing_test::Type(form, std::string(count, 'a').c_str());
  const int lines = static_cast<int>(EditorText(form.Editor()).Lines().size());
  // Clearing afterwards lets one station measure several widths in a row.
  form.Editor()->clear();
  return lines;
}

// Etalon files are written as a teacher's editor saves them: UTF-8, LF.
std::string FileBytes(const QString& text) { return text.toStdString(); }

}  // namespace

class EtalonChoiceCommandTest : public QObject {
  Q_OBJECT

 private slots:
  // Test mode points QStandardPaths at test locations, so the station does not touch the user's
  // own folders.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Each row gives the file text, the repeat count for short exercises, the text EditorE should
  // show, and whether the analysis finds the exercise typed with Enter.
  void AnalysisShowsInTheEditorAndEditorE_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("repeats");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("uses_enter");

    // A six-line body. As the first two rows show, it is not repeated, even at a repeat count of
    // 3.
    const QString lines6 = Utf8Text(
        "Első sor a szövegből.\nMásodik sor.\nHarmadik sor.\nNegyedik sor.\n"
        "Ötödik sor.\nHatodik sor.\n");
    // The file already has its start mark, so it is shown exactly as written.
    QTest::newRow("a star line is the start")
        << Utf8Text("Gyakorlat\n\n*") + lines6 << 3
        << Utf8Text("Gyakorlat\n\n*") + lines6 << true;
    const QString long_first = Utf8Text(
        "Ez egy hosszabb sor, amely több mint húsz karakter.\nMásodik sor "
        "jön itt.\nHarmadik.\nNegyedik.\nÖtödik.\nHatodik.\n");
    // Without a star, the start mark is put at the head of the first line after the blank line.
    QTest::newRow("the mark goes before the text after the blank line")
        << Utf8Text("Gyakorlat címe\n\n") + long_first << 3
        << Utf8Text("Gyakorlat címe\n\n*") + long_first << true;

    const QString two =
        Utf8Text("Alma körte szilva barack.\nDió mogyoró mandula.");
    // The two lines are written three times joined by line ends, and the last copy loses its
    // trailing line end.
    QTest::newRow("a short exercise with Enter is written three times")
        << Utf8Text("Gyakorlat\n\n") + two + "\n"
        << 3 << Utf8Text("Gyakorlat\n\n*") + two + "\n" + two + "\n" + two
        << true;
    QTest::newRow("a repeat count of 1 repeats nothing")
        << Utf8Text("Gyakorlat\n\n") + two + "\n"
        << 1 << Utf8Text("Gyakorlat\n\n*") + two + "\n"
        << true;

    const QString flowing = Utf8Text(
        "A tavaszi szél vizet áraszt, virágom, virágom, minden madár "
        "társat választ, virágom, virágom, hát én immár kit válasszak, "
        "virágom? Te engemet, én tégedet, virágom.");
    // A single paragraph without Enter: each of the three copies is followed by a space, and
    // uses_enter is false.
    QTest::newRow("a flowing short exercise continues its paragraph")
        << Utf8Text("Gyakorlat\n\n") + flowing + "\n"
        << 3
        << Utf8Text("Gyakorlat\n\n*") + flowing + " " + flowing + " " +
               flowing + " "
        << false;
  }

  void AnalysisShowsInTheEditorAndEditorE() {
    QFETCH(QString, file);
    QFETCH(int, repeats);
    QFETCH(QString, shown);
    QFETCH(bool, uses_enter);
    ChoiceStation station;
    // The repeat count is set before the choice because the analysis reads it when the file is
    // chosen.
    station.state().startup.setup.short_task_repeats = repeats;
    const std::string path = station.WriteEtalon("gyak.txt", FileBytes(file));
    station.ChooseEtalon(path);

    const ProgramState& state = station.state();
    QVERIFY(state.etalon_chosen);
    QVERIFY(state.etalon.has_value());
    QCOMPARE(state.last_etalon_path, path);
    QCOMPARE(state.etalon->uses_enter, uses_enter);
    QCOMPARE(station.form().EditorE()->toPlainText(), shown);
    // What the student sees is what the typing and the evaluation follow.
    QCOMPARE(TextOf(station.form().EditorE()), state.etalon->editor_text);
    // The typing editor holds the same analysed text that EditorE shows.
    QCOMPARE(TextOf(station.form().Editor()), state.etalon->editor_text);
    QVERIFY(!state.etalon->stream.empty());

    // Not written here: the work dialog was offered and cancelled, so the
    // etalon stays on show.
    QCOMPARE(station.Shown(), std::vector<std::string>{kWriteHereQuestion});
    QVERIFY(station.choices().choice_cancelled());
    QVERIFY(station.form().Editor()->isReadOnly());
    QVERIFY(state.read_only_view);
    QCOMPARE(station.form().PanelText(2), std::string(kEtalonMode));

    const std::vector<OpenDialogRequest>& asked =
        station.dialogs().open_requests();
    // The first request is the etalon dialog itself, with its title, the layout's etalon folder
    // and the choice filter.
    QCOMPARE(int(asked.size()), 2);
    QCOMPARE(asked[0].title, std::string(kEtalonDialogTitle));
    QCOMPARE(asked[0].folder, state.startup.layout.etalon_dialog_folder);
    QCOMPARE(asked[0].filter, std::string(kChoiceDialogFilter));
  }

  // After a file has been chosen from the "mas" folder, the next choice dialog opens in that
  // folder, named without its trailing slash.
  void NextChoiceStartsInTheEtalonsFolder() {
    ChoiceStation station;
    const std::string path = station.WriteFile(station.Root() + "mas/gyak.txt",
                                               "Gyakorlat\n\n*Egy sor.\n");
    station.ChooseEtalon(path);
    station.choices().EtlKijelolClick();  // cancelled
    QCOMPARE(station.dialogs().open_requests().back().folder,
             station.Root() + "mas");
  }

  void LongLineTakesTheBaseIndent_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("indented");
    // The boundary: a line of 75 characters has no right margin and one of 76 has.
    QTest::newRow("75 characters") << 75 << false;
    QTest::newRow("76 characters") << 76 << true;
  }

  void LongLineTakesTheBaseIndent() {
    QFETCH(int, length);
    QFETCH(bool, indented);
    ChoiceStation station;
    // A nonzero base makes the right margin of an indented line show up as a value above zero.
    station.form().documents().environment().right_indent_base = 30;
    station.state().teacher_mode = true;  // the etalon stays on display
    std::string line;
    while (static_cast<int>(line.size()) < length) line += "szo ";
    line.resize(length);
    line.back() = 'x';
    station.ChooseEtalon(station.WriteEtalon(
        "hosszu.txt", "Cim\n\n" + line + "\nMasodik sor.\n"));
    // Block 2 is the long line, following the title and the blank line.
    const QTextBlock block =
        station.form().Editor()->document()->findBlockByNumber(2);
    QCOMPARE(block.text().size(), length + 1);  // with the start mark
    QCOMPARE(block.blockFormat().rightMargin() > 0, indented);
  }

  // Each row gives the line length, the longest line the analysis records, whether new margins are
  // announced, and the typing width that results.
  void MarginsFollowTheLongestLine_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("longest");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("width");
    // Up to 65 characters the default margins {2.5, 2.0} and a width of 65 stay. From 66 to 75
    // characters the margins narrow to {1.5, 1.0} and the width grows to 75.
    QTest::newRow("65: nothing changes") << 65 << 65 << false << 65;
    QTest::newRow("66: narrow margins") << 66 << 66 << true << 75;
    QTest::newRow("75: narrow margins") << 75 << 75 << true << 75;
    // Shown at the typing width: the line breaks at its last space that
    // fits, after 63 characters.
    QTest::newRow("76: broken at the typing width") << 76 << 63 << false << 65;
  }

  void MarginsFollowTheLongestLine() {
    QFETCH(int, length);
    QFETCH(int, longest);
    QFETCH(bool, changed);
    QFETCH(int, width);
    ChoiceStation station;
    // Only the write-here answer is queued. The checks below expect the timed question that
    // follows not to arm the stopwatch.
    station.prompter().Queue(Answer::kYes);  // written here
    station.ChooseEtalon(station.WriteEtalon(
        "margo.txt", "Cim\n\n" + LineOf(length) + "\nMasodik sor.\n"));
    QCOMPARE(station.state().etalon->longest_line, longest);

    std::vector<std::string> expected{kWriteHereQuestion};
    // The margins message comes between the two questions, and only when the margins change.
    if (changed) expected.push_back(NewMarginsMessage({1.5, 1.0}));
    expected.push_back(kTimedQuestion);
    QCOMPARE(station.Shown(), expected);
    const PageMargins margins =
        changed ? PageMargins{1.5, 1.0} : PageMargins{2.5, 2.0};
    QVERIFY(station.state().page_margins == margins);
    // Not timed: the editor is empty and writable, the stopwatch at rest.
    QVERIFY(!station.state().timed_armed);
    QVERIFY(!station.form().Editor()->isReadOnly());
    QVERIFY(station.form().Editor()->document()->isEmpty());
    QVERIFY(!station.state().read_only_view);
    // The width is measured as typed: width letters fit on one line, and one more letter wraps.
    QCOMPARE(TypedLinesHolding(station.form(), width), 1);
    QCOMPARE(TypedLinesHolding(station.form(), width + 1), 2);
  }

  // The margins go back with an etalon of short lines, and the width with
  // them.
  void WidthGoesBackWithTheMargins() {
    ChoiceStation station;
    // Yes to the write-here question and No to everything else, so both etalons are written here
    // without the stopwatch.
    station.prompter().handler = [](const RecordingPrompter::Shown& shown) {
      return shown.text == kWriteHereQuestion ? Answer::kYes : Answer::kNo;
    };
    station.ChooseEtalon(station.WriteEtalon(
        "hosszu.txt", "Cim\n\n" + LineOf(70) + "\nMasodik sor.\n"));
    // The 70-character line narrows the margins, and 75 letters now fit on one line.
    QVERIFY(station.state().page_margins == (PageMargins{1.5, 1.0}));
    QCOMPARE(TypedLinesHolding(station.form(), 75), 1);

    // The second etalon's 60-character line restores the defaults. The margins message comes just
    // before the timed question, which is the last message shown.
    station.ChooseEtalon(station.WriteEtalon(
        "rovid.txt", "Cim\n\n" + LineOf(60) + "\nMasodik sor.\n"));
    QCOMPARE(station.Shown().back(), std::string(kTimedQuestion));
    QCOMPARE(station.Shown()[station.Shown().size() - 2],
             NewMarginsMessage({2.5, 2.0}));
    QVERIFY(station.state().page_margins == (PageMargins{2.5, 2.0}));
    QCOMPARE(TypedLinesHolding(station.form(), 65), 1);
    QCOMPARE(TypedLinesHolding(station.form(), 66), 2);
  }

  // The etalon is shown in the editor and in EditorE with the lines it was
  // analysed with, which the etalon window shows: a line of 70 characters
  // stays whole.
  void LongLinesAreShownWhole() {
    ChoiceStation station;
    station.state().teacher_mode = true;  // the etalon stays on display
    // With a repeat count of 1 the two-line body is not repeated, so the analysed lines and the
    // shown lines can be counted against each other.
    station.state().startup.setup.short_task_repeats = 1;
    station.ChooseEtalon(station.WriteEtalon(
        "hosszu.txt", "Cim\n\n" + LineOf(70) + "\nMasodik sor.\n"));
    const std::vector<std::string>& analysed =
        station.state().etalon->display_lines;
    // Index 2 is the 70-character line, one longer because of its start mark.
    QCOMPARE(analysed[2].size(), std::size_t{71});  // with the start mark
    for (QTextEdit* editor :
         {station.form().Editor(), station.form().EditorE()}) {
      const std::vector<LineSpan>& shown = EditorText(editor).Lines();
      QCOMPARE(shown.size(), analysed.size());
      QCOMPARE(shown[2].length, std::size_t{71});
    }
    // The etalon window's first line is the long line itself, without the title, the blank line or
    // the start mark.
    station.form().aids().etalon_window().ShowTabla();
    const QStringList window_lines = station.form()
                                         .aids()
                                         .etalon_window()
                                         .window()
                                         ->MemoT()
                                         ->toPlainText()
                                         .split(QLatin1Char('\n'));
    // The window may show the spaces and the line ends as marks.
    QString first = window_lines.value(0);
    first.remove(QChar(0xB6)).replace(QChar(0xB7), QLatin1Char(' '));
    QCOMPARE(first, QString::fromStdString(LineOf(70)));
  }

  // The preset 10 minutes is kept in one row. In the other, the preset is refused and 2 minutes is
  // picked from the popup menu.
  void TimedWritingArmsTheStopwatch_data() {
    QTest::addColumn<bool>("preset_kept");
    QTest::addColumn<int>("minutes");
    QTest::newRow("the preset 10 minutes suit") << true << 10;
    QTest::newRow("2 minutes picked from the menu") << false << 2;
  }

  void TimedWritingArmsTheStopwatch() {
    QFETCH(bool, preset_kept);
    QFETCH(int, minutes);
    ChoiceStation station;
    int popups = 0;
    // The hook stands in for running the duration menu. It counts each popup and triggers the
    // N2perc1 action, which the checks expect to set 2 minutes.
    station.choices().hooks().pick_duration = [&](QMenu& menu) {
      ++popups;
      menu.findChild<QAction*>(QStringLiteral("N2perc1"))->trigger();
    };
    station.prompter().Queue(Answer::kYes);  // written here
    station.prompter().Queue(Answer::kYes);  // timed
    // Answers in order: write here, timed, and whether the preset suits.
    station.prompter().Queue(preset_kept ? Answer::kYes : Answer::kNo);
    station.ChooseEtalon(station.WriteEtalon(
        "ido.txt",
        "Gyakorlat\n\n*Egy sor, amit le kell irni.\nMasodik.\n"
        "Harmadik.\nNegyedik.\nOtodik.\nHatodik.\n"));

    const std::vector<std::string> shown = station.Shown();
    QCOMPARE(int(shown.size()), 3);
    QCOMPARE(shown[1], std::string(kTimedQuestion));
    // The stopwatch question names the preset of 10 minutes, even when 2 minutes is then picked.
    QCOMPARE(shown[2], StopwatchQuestion(10));
    QCOMPARE(popups, preset_kept ? 0 : 1);
    QVERIFY(station.state().timed_armed);
    // LimitMinutes turns the stopwatch's limit, kept in days, back into minutes.
    QCOMPARE(
        LimitMinutes(station.form().aids().stopwatch().state().time_limit_days),
        minutes);
    // Timed writing shows the etalon window and leaves the editor empty and writable for the
    // student.
    QVERIFY(station.state().etalon_window_shown);
    QVERIFY(!station.form().Editor()->isReadOnly());
    QVERIFY(station.form().Editor()->document()->isEmpty());
  }

  void RefusedFilesLeaveNoEtalon_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("own_work");
    QTest::addColumn<QString>("message");
    QTest::newRow("a work of the program")
        << QStringLiteral("KA_1.rtf") << true << ToQString(kOwnWorkRefusal);
    QTest::newRow("a word-processor document")
        << QStringLiteral("level.doc") << false
        << ToQString(kEtalonNeedsWordProcessor);
    // The extension check is case-sensitive: "level.Txt" gets the same refusal as a .doc, while
    // the lowercase .txt files of the other tests are accepted.
    QTest::newRow("a mixed-case .Txt") << QStringLiteral("level.Txt") << false
                                       << ToQString(kEtalonNeedsWordProcessor);
  }

  void RefusedFilesLeaveNoEtalon() {
    QFETCH(QString, name);
    QFETCH(bool, own_work);
    QFETCH(QString, message);
    ChoiceStation station;
    // The program's own work is written as a marked CP1250 file with CRLF line ends, and the other
    // files as plain text.
    const std::string path =
        own_work ? station.WriteMarkedWork(name.toStdString(),
                                           Cp("Kiss Anna\r\n\r\nAlma körte."))
                 : station.WriteEtalon(name.toStdString(), "Alma korte.\n");
    station.ChooseEtalon(path);
    // Each refusal shows exactly one message with one beep, leaves no etalon, and leaves the
    // editor empty.
    QCOMPARE(station.Shown(), std::vector<std::string>{FromQString(message)});
    QCOMPARE(station.beeps(), 1);
    QVERIFY(!station.state().etalon_chosen);
    QVERIFY(!station.state().etalon.has_value());
    QVERIFY(station.form().Editor()->document()->isEmpty());
  }

  void UnsavedTextKeptAboveTheNewWork() {
    ChoiceStation station;
    QTextEdit* editor = station.form().Editor();
    editor->setPlainText(QStringLiteral("Elso sor\nMasodik sor"));
    // The modified flag makes the choice ask about saving the text first.
    editor->document()->setModified(true);
    editor->moveCursor(QTextCursor::End);
    station.prompter().Queue(Answer::kYes);     // save it ...
    station.dialogs().QueueSave(std::nullopt);  // ... but the dialog is closed
    station.prompter().Queue(Answer::kNo);      // not to be deleted
    station.prompter().Queue(Answer::kYes);     // written here
    station.prompter().Queue(Answer::kNo);      // not timed
    station.ChooseEtalon(station.WriteEtalon(
        "tartott.txt",
        "Gyakorlat\n\n*Egy sor, amit le kell irni.\nMasodik.\n"
        "Harmadik.\nNegyedik.\nOtodik.\nHatodik.\n"));

    const std::vector<std::string> shown = station.Shown();
    QCOMPARE(int(shown.size()), 4);
    // The keep question comes second, after the save question whose dialog was closed.
    QCOMPARE(shown[1], std::string(kKeepTextQuestion));
    QVERIFY(station.state().etalon_chosen);
    // The kept text "Elso sor\nMasodik sor" has 8 + 1 + 11 = 20 characters. kept_length reports
    // 21, and the cursor stays at the end, at 20.
    QCOMPARE(station.state().kept_lines, 2);
    QCOMPARE(station.choices().kept_length(), 21);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Elso sor\nMasodik sor"));
    QVERIFY(!editor->isReadOnly());
    QCOMPARE(editor->textCursor().position(), 20);
  }

  // A progress file named after the etalon makes it a task series without a question. Without one,
  // the answer decides.
  void ProgressFileMakesATaskSeries_data() {
    QTest::addColumn<bool>("progress_file");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("series");
    QTest::newRow("progress file: no question")
        << true << int(Answer::kNo) << true;
    QTest::newRow("confirmed") << false << int(Answer::kYes) << true;
    QTest::newRow("denied: an ordinary etalon")
        << false << int(Answer::kNo) << false;
  }

  void ProgressFileMakesATaskSeries() {
    QFETCH(bool, progress_file);
    QFETCH(int, answer);
    QFETCH(bool, series);
    ChoiceStation station;
    if (progress_file) {
      // An .FSR file with the etalon's base name "sor1" in the user's work folder.
      station.WriteFile(
          station.state().startup.layout.user_work_folder + "sor1.FSR", "x");
    }
    int handed = 0;
    // The hook counts the hand-over instead of running the series.
    station.choices().hooks().run_task_series = [&](const EtalonScan&) {
      ++handed;
    };
    // With a progress file no question is asked, so the queued answer is left unused.
    station.prompter().Queue(static_cast<Answer>(answer));
    station.ChooseEtalon(station.WriteEtalon(
        "sor1.txt", "Feladatsor 1\n\nAB1 alma\nAB2 korte\nAB3 szilva\n"));
    QCOMPARE(handed, series ? 1 : 0);
    QCOMPARE(station.state().task_series_mode, series);
    // An ordinary etalon goes on to the question of where it is written.
    std::vector<std::string> expected;
    if (!progress_file) expected.push_back(kTaskSeriesQuestion);
    if (!series) expected.push_back(kWriteHereQuestion);
    QCOMPARE(station.Shown(), expected);
  }

  void ViewingTheEtalonAgain() {
    ChoiceStation station;
    // With no etalon chosen yet, viewing it only beeps.
    station.choices().EtlMegnezClick();
    QCOMPARE(station.beeps(), 1);

    station.prompter().Queue(Answer::kYes);  // written here
    station.ChooseEtalon(station.WriteEtalon(
        "ujra.txt",
        "Gyakorlat\n\n*Egy sor, amit le kell irni.\nMasodik.\n"
        "Harmadik.\nNegyedik.\nOtodik.\nHatodik.\n"));
    // Written here and not timed, so the editor starts empty.
    QVERIFY(station.form().Editor()->document()->isEmpty());
    // Viewing again fills the editor with EditorE's text, read-only and in etalon mode, without a
    // further beep.
    station.choices().EtlMegnezClick();
    QCOMPARE(station.form().Editor()->toPlainText(),
             station.form().EditorE()->toPlainText());
    QVERIFY(station.form().Editor()->isReadOnly());
    QVERIFY(station.state().read_only_view);
    QCOMPARE(station.form().PanelText(2), std::string(kEtalonMode));
    QCOMPARE(station.beeps(), 1);
  }

  // The live spelling check compares with the words of an etalon chosen
  // from a file, as with a downloaded one: only a word the etalon does not
  // have is marked and flashes the etalon window.
  void ALocalEtalonsWordsAreKnownToTheSpellingCheck() {
    ChoiceStation station;
    station.prompter().Queue(Answer::kYes);  // written here
    station.prompter().Queue(Answer::kYes);  // timed
    // The three answers are write here, timed, and keep the preset, so the stopwatch is armed
    // before the typing starts.
    station.prompter().Queue(Answer::kYes);  // the preset suits
    station.ChooseEtalon(station.WriteEtalon(
        "helyes.txt",
        Utf8Text("Gyakorlat\n\n*Az őszi szél fúj, a fák alatt\nsárga "
                 "levelek hullnak.\nHarmadik.\nNegyedik.\nÖtödik.\nHatodik.\n")
            .toStdString()));
    TMainForm& form = station.form();
    QVERIFY(station.state().timed_armed);
    int flashes = 0;
    // Wraps the existing flash hook so that it still runs, and counts its calls.
    const std::function<void()> flash =
        form.typing().hooks().flash_etalon_window;
    form.typing().hooks().flash_etalon_window = [&] {
      ++flashes;
      if (flash) flash();
    };
    for (const QChar ch : Utf8Text("az őszi szél fúj, a fák alat ")) {
      // Each character goes as a press and a release carrying its text. The space uses Key_Space
      // and every other character Key_unknown, so only the text identifies it.
      QKeyEvent press(QEvent::KeyPress,
                      ch == ' ' ? Qt::Key_Space : Qt::Key_unknown,
                      Qt::NoModifier, QString(ch));
      QApplication::sendEvent(form.Editor(), &press);
      QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier,
                        QString(ch));
      QApplication::sendEvent(form.Editor(), &release);
    }
    // The first letter comes out capital although a lowercase "a" was typed.
    QCOMPARE(form.Editor()->toPlainText(),
             Utf8Text("Az őszi szél fúj, a fák alat "));
    // Only "alat" is missing from the etalon, so the window flashes once.
    QCOMPARE(flashes, 1);
    QTextCursor cursor(form.Editor()->document());
    // The char format at a position belongs to the character before it. "alat" takes indices 24 to
    // 27, so positions 25 to 28 must be italic and the others not.
    for (int position = 1; position <= 28; ++position) {
      cursor.setPosition(position);
      const bool marked = position >= 25 && position <= 28;  // "alat"
      QCOMPARE(cursor.charFormat().fontItalic(), marked);
    }
  }
};

}  // namespace billora

QTEST_MAIN(billora::EtalonChoiceCommandTest)
#include "etalon_choice_command_test.moc"
