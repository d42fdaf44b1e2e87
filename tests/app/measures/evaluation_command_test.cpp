// The evaluation command of the main window, end to end in a temporary
// data root: refusals, the finished and saved work, the coloured evaluation
// document, the day's file, the backup copy and the stored-work path.

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <filesystem>

#include "app/measures/key_error_map_command.h"
#include "app/shell/document_commands.h"
#include "app/typing/key_error_map_form.h"
#include "engine/measures/evaluation.h"
#include "engine/measures/work_lines.h"
#include "engine/records/work_marker.h"
#include "engine/shell/rtf_reader.h"
#include "engine/text/display_lines.h"
#include "tests/app/measures/evaluation_test_support.h"

namespace billora {

using namespace evaluation_test;

namespace {

// Expected text of the message shown when the typed work cannot be matched to the etalon. It is
// compared verbatim after Cp, so its leading spaces and CRLF pairs must stay exactly as they are.
const char kUnusable[] =
    "          Javíthatatlan!\r\n\r\nMegfelelő dolgozatot és etalont jelölt "
    "ki?";
// The refusal expected when timed writing ends with 29 typed characters. kNoAccess below is
// expected with 30, so the command's too-few check lies between those two lengths.
const char kTooFew[] =
    "\r\nA kevés leütésszám miatt a munka nem javítható!\r\nA feladatot újra "
    "ki kell jelölni!\r\n";
const char kNoAccess[] =
    "\r\nHozzáférési jogosultság hiányzik, vagy egyéb hiba történt!\r\n"
    "Célszerű a megírtakat elmenteni!\r\n";

// Turns a palette constant into a QColor so QCOMPARE can match it against a text format's
// foreground colour.
QColor Rgb(RgbColor c) { return QColor(c.red, c.green, c.blue); }

// The etalon's text with one word changed on line index 1, so the evaluation counts exactly one
// error. Several slots rely on total_errors being 1 and on the first backup being named KA_1.rtf.
std::vector<std::string> OneErrorWork() {
  return WorkWithErrorOn(EtalonTextLines(Station::kEtalon), 1, "gyakorol",
                         "gyakorl");
}

// Finds a main-window action by its object name and reports whether it is enabled.
bool Enabled(TMainForm& form, const char* name) {
  return form.ActionNamed(QString::fromLatin1(name))->isEnabled();
}

void Block(const std::string& folder_path) {
  // A file where a folder should be: nothing can be written below it.
  std::filesystem::path path(Utf8(folder_path));
  // Anything already at the path, including a whole folder, is removed first; otherwise the file
  // could not take its place.
  std::filesystem::remove_all(path);
  // A one-byte regular file now sits where the layout expects a folder, so writes below that path
  // fail.
  std::ofstream(path) << "x";
}

}  // namespace

// Each slot builds its own Station, so no slot sees files or state left by another.
class EvaluationCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void FreshWorkIsShownAsTheColouredEvaluationDocument() {
    Station station;
    station.TypeWork(OneErrorWork());
    station.command().JavitasClick();

    // A successful evaluation of freshly typed work shows no message box at all.
    QCOMPARE(station.prompter().texts(), std::vector<std::string>{});
    QCOMPARE(station.form().PanelText(2), Cp("Javítás"));
    QVERIFY(station.editor()->isReadOnly());
    QVERIFY(station.state().read_only_view);
    QVERIFY(!station.editor()->document()->isModified());
    // NoWrap keeps each evaluation row on a single screen line;
    // FreshAndReopenedEvaluationsKeepTheirRowsWhole checks the effect.
    QCOMPARE(station.editor()->lineWrapMode(), QTextEdit::NoWrap);

    const Evaluation* evaluation = station.command().last_evaluation();
    QVERIFY(evaluation != nullptr);
    QCOMPARE(evaluation->tables.total_errors, 1);
    // The status keystroke count is taken from the evaluation's score, not counted again from the
    // editor.
    QCOMPARE(station.state().current_keystrokes, evaluation->score.keystrokes);

    // Form B: the student's title line, blue and italic.
    const std::vector<std::string> lines = station.Lines();
    QVERIFY(lines[0].starts_with("Kiss Anna   9.A "));
    QCOMPARE(station.FormatAt(0, 0).foreground().color(), Rgb(kBlue));
    QVERIFY(station.FormatAt(0, 0).fontItalic());

    // The error row: red bold prefix, its marks red and underlined, its
    // running count green and bold.
    const int row = station.LineStarting("1>");
    QVERIFY(row > 0);
    QCOMPARE(station.FormatAt(row, 0).foreground().color(), Rgb(kRed));
    QVERIFY(station.FormatAt(row, 0).fontWeight() >= QFont::Bold);
    // The scan starts at column 2, past the two-character prefix. It stops at the first underlined
    // character. If none is found, marked stays -1 and the QVERIFY below fails.
    int marked = -1;
    for (int c = 2; c < static_cast<int>(lines[row].size()) && marked < 0;
         ++c) {
      if (station.FormatAt(row, c).fontUnderline()) marked = c;
    }
    QVERIFY(marked > 0);
    QCOMPARE(station.FormatAt(row, marked).foreground().color(), Rgb(kRed));
    // The running count ends the row, so the row's last character carries its format.
    const int last = static_cast<int>(lines[row].size()) - 1;
    QCOMPARE(station.FormatAt(row, last).foreground().color(), Rgb(kGreen));
    QVERIFY(station.FormatAt(row, last).fontWeight() >= QFont::Bold);
    // A row without errors: black text, a green count that is not bold.
    const int clean = row - 1;
    QVERIFY(lines[clean].starts_with("  "));
    QCOMPARE(station.FormatAt(clean, 2).foreground().color(), Rgb(kBlack));
    const int clean_last = static_cast<int>(lines[clean].size()) - 1;
    QCOMPARE(station.FormatAt(clean, clean_last).foreground().color(),
             Rgb(kGreen));
    QVERIFY(station.FormatAt(clean, clean_last).fontWeight() < QFont::Bold);

    // The summary, blue italic, names the backup copy; the work code ends it.
    const int summary = station.LineStarting(Cp("  Leütésszám:"));
    QVERIFY(summary > row);
    QVERIFY(lines[summary].find("Dolgozat: KA_1.rtf") != std::string::npos);
    QCOMPARE(station.FormatAt(summary, 2).foreground().color(), Rgb(kBlue));
    QVERIFY(lines.back().find(Cp("  Kód: ")) != std::string::npos);
  }

  void FreshWorkLeavesTheWorkItsBackupAndTheDailyFileOnDisk() {
    Station station;
    station.TypeWork(OneErrorWork());
    // Read before the click, because the command moves layout().work_file on to a new name, as
    // checked at the end.
    const std::string work_file = station.layout().work_file;
    station.command().JavitasClick();

    QVERIFY(HasWorkMarker(std::filesystem::path(Utf8(work_file))));
    const std::string backup = station.layout().user_work_folder + "KA_1.rtf";
    QVERIFY(HasWorkMarker(std::filesystem::path(Utf8(backup))));
    // The work file holds the work with its header, not the evaluation.
    const Expected<std::string> saved = ReadRtfText(ReadBytes(work_file));
    QVERIFY(saved.ok());
    QVERIFY(saved->starts_with("Kiss Anna   9.A "));
    QVERIFY(saved->find(Cp("Leütésszám:")) == std::string::npos);
    // An unreadable backup turns into an empty string and fails the comparison instead of
    // throwing.
    QVERIFY(ReadRtfText(ReadBytes(backup)).value_or(std::string()) == *saved);
    // EditorD keeps the work as it was compared.
    QVERIFY(station.form().EditorD()->toPlainText().contains(
        QStringLiteral("gyakorl,")));

    // The daily file carries the work marker and the evaluation summary. Its shared copy must
    // match it byte for byte.
    const std::string daily = ReadBytes(station.layout().daily_file);
    QVERIFY(HasWorkMarkerBytes(daily));
    QCOMPARE(ReadBytes(station.layout().shared_daily_file), daily);
    QVERIFY(
        ReadRtfText(daily).value_or(std::string()).find(Cp("  Leütésszám:")) !=
        std::string::npos);
    // The day's first evaluation spans from 0 to characterCount() - 2 of the shown document; later
    // evaluations are placed relative to daily_end.
    QCOMPARE(station.command().daily_start(), 0);
    QCOMPARE(station.command().daily_end(),
             station.editor()->document()->characterCount() - 2);
    // EditorP mirrors the shown evaluation text.
    QCOMPARE(station.form().EditorP()->toPlainText(),
             station.editor()->toPlainText());
    QVERIFY(Enabled(station.form(), "MaiMunka"));

    // WorkFile moves on, so the next save of the view asks for a name.
    QCOMPARE(station.layout().work_file,
             station.Root() + Cp("DOLGOZAT/Névtelen"));
  }

  // Each row of an evaluation is one line on screen, its running count at
  // its end: freshly evaluated and opened again from the daily file alike.
  void FreshAndReopenedEvaluationsKeepTheirRowsWhole() {
    Station station;
    station.TypeWork(OneErrorWork());
    station.command().JavitasClick();
    // True only when every block of the editor's document is laid out as exactly one line, so no
    // row has been wrapped.
    const auto one_line_per_row = [&station] {
      for (QTextBlock block = station.editor()->document()->begin();
           block.isValid(); block = block.next()) {
        if (block.layout()->lineCount() != 1) return false;
      }
      return true;
    };
    const std::vector<std::string> rows = station.Lines();
    // At least one row is longer than 65 characters. Without such a row, the one-line check would
    // pass even if the view wrapped.
    QVERIFY(std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
      return row.size() > 65;
    }));
    QVERIFY(one_line_per_row());

    // FileNew and then reopening the daily file checks that a loaded evaluation is also shown
    // unwrapped, not just a fresh one.
    station.form().documents().FileNew();
    station.form().documents().OpenDocument(station.layout().daily_file);
    QVERIFY(station.editor()->toPlainText().contains(
        QString::fromUtf8("  Hibaezrelék: ")));
    QVERIFY(one_line_per_row());
    // A new work is typed at the typing width again.
    station.form().documents().FileNew();
    // FileNew must restore fixed-column wrapping for typing; the evaluation's NoWrap setting must
    // not carry over.
    QCOMPARE(station.editor()->lineWrapMode(), QTextEdit::FixedColumnWidth);
  }

  void SecondEvaluationOfAFreshWorkIsImpossible() {
    Station station;
    station.TypeWork(OneErrorWork());
    station.command().JavitasClick();
    // Once a fresh work has been evaluated, the command is switched off and the etalon choice is
    // cleared.
    QVERIFY(!Enabled(station.form(), "JavtsMenuItem"));
    QVERIFY(!station.state().etalon_chosen);
    const std::string daily = ReadBytes(station.layout().daily_file);
    const QString shown = station.editor()->toPlainText();

    // Even with an etalon chosen again, the used-up command only warns.
    station.state().etalon_chosen = true;
    // Qt's trigger() does nothing on a disabled QAction, so only the direct JavitasClick call
    // reaches the command. Its single refusal accounts for both warning sounds.
    station.form().ActionNamed(QStringLiteral("JavtsMenuItem"))->trigger();
    station.command().JavitasClick();
    QCOMPARE(station.warning_sounds(), 2);
    QCOMPARE(station.editor()->toPlainText(), shown);
    QCOMPARE(ReadBytes(station.layout().daily_file), daily);
    // No second backup number is used up by the refused click.
    QVERIFY(!Exists(station.layout().user_work_folder + "KA_2.rtf"));
    QCOMPARE(station.prompter().texts(), std::vector<std::string>{});
  }

  void TeacherKeepsTheCommandAndNoDailyFile() {
    Station station;
    // In teacher mode the command stays enabled, the daily file is not written, the backup is
    // named TNR_1.rtf, and the code line is left off the end.
    station.state().teacher_mode = true;
    station.TypeWork(OneErrorWork());
    station.command().JavitasClick();
    QCOMPARE(station.form().PanelText(2), Cp("Javítás"));
    QVERIFY(Enabled(station.form(), "JavtsMenuItem"));
    QVERIFY(!Exists(station.layout().daily_file));
    QVERIFY(Exists(station.layout().user_work_folder + "TNR_1.rtf"));
    QVERIFY(station.Lines().back().find(Cp("  Kód: ")) == std::string::npos);
  }

  void UnrelatedTextIsJavithatatlan() {
    Station station;
    // Three short lines of words the etalon does not have.
    station.TypeWork({Cp("Ez az ok."), Cp("Mi is jó."), Cp("Te se baj.")});
    station.command().JavitasClick();
    QCOMPARE(station.prompter().texts(),
             std::vector<std::string>{Cp(kUnusable)});
    QCOMPARE(station.prompter().shown()[0].kind, MessageKind::kInformation);
    QVERIFY(station.command().last_evaluation() == nullptr);
    // The view stays in the editing state: the panel is not switched to Javítás, the editor stays
    // visible and the DMegnezItem action remains available.
    QVERIFY(station.form().PanelText(2) != Cp("Javítás"));
    QVERIFY(station.editor()->isVisibleTo(&station.form()));
    QVERIFY(Enabled(station.form(), "DMegnezItem"));
    // The saved work stays; nothing goes into the day's file.
    QVERIFY(Exists(station.layout().work_file));
    QVERIFY(!Exists(station.layout().daily_file));
  }

  void StoredWorkIsEvaluatedFromItsFile() {
    Station station;
    const std::vector<std::string> lines =
        WorkWithErrorOn(EtalonTextLines(Station::kEtalon), 3, "fárad", "farad");
    // A stored work is a header line, a blank line and the body, all joined by CRLF, as StoreWork
    // expects.
    const std::string text =
        Cp("Kiss Anna 9.A                         2026.12.12 10:00") +
        "\r\n\r\n" + JoinCrLf(lines) + "\r\n";
    station.StoreWork("munka.rtf", text);
    station.command().JavitasClick();

    // The expected result is computed directly through EvaluateStoredWork with the etalon read as
    // plain text. The command's own evaluation must agree with it on errors and keystrokes.
    StoredEvaluationOptions options;
    options.etalon_plain_text = true;
    const Evaluation expected =
        EvaluateStoredWork(text, ReadFixture(Station::kEtalon), options);
    const Evaluation* evaluation = station.command().last_evaluation();
    QVERIFY(evaluation != nullptr);
    QCOMPARE(evaluation->tables.total_errors, expected.tables.total_errors);
    QCOMPARE(evaluation->score.keystrokes, expected.score.keystrokes);
    // Panel 3 reads three spaces, then keystrokes, errors and net keystrokes separated by " - ".
    QCOMPARE(station.form().PanelText(3),
             "   " + std::to_string(expected.score.keystrokes) + " - " +
                 std::to_string(expected.tables.total_errors) + " - " +
                 std::to_string(expected.score.net_keystrokes));
    QCOMPARE(station.form().PanelText(2), Cp("Javítás"));
    QVERIFY(
        station.form().windowTitle().startsWith(QStringLiteral("munka.rtf")));
    // Compared as it is: no work file, no backup copy; the day's file grows.
    QVERIFY(!Exists(station.layout().work_file));
    QVERIFY(!Exists(station.layout().user_work_folder + "KA_1.rtf"));
    QVERIFY(Exists(station.layout().daily_file));
    QVERIFY(station.LineStarting(Cp("  Hibaszám:")) > 0);
    // In this case the Hibaszám summary line carries a "Dolgozat mentve:" note.
    QVERIFY(station.Lines()[station.LineStarting(Cp("  Hibaszám:"))].find(
                "Dolgozat mentve:") != std::string::npos);
    // Unlike a fresh work, a stored work leaves the command enabled.
    QVERIFY(Enabled(station.form(), "JavtsMenuItem"));
  }

  void StoredWorkAsksAboutEnterUse_data() {
    // yes is the answer queued for the Enter-use question.
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes evaluates without enter-use") << true;
    QTest::newRow("no ends the evaluation silently") << false;
  }

  void StoredWorkAsksAboutEnterUse() {
    QFETCH(bool, yes);
    Station station;
    station.ChooseEtalon("etalon_flowing.txt");
    // The flowing etalon typed line by line, with Enter at every line end.
    std::vector<std::string> lines;
    // Each paragraph of the flowing etalon is split at width 60 and stripped of trailing spaces.
    // Every piece becomes a hard line, so the stored work uses Enter where the etalon does not,
    // and this raises the mismatch question.
    for (const std::string& paragraph : EtalonTextLines("etalon_flowing.txt")) {
      for (std::string line : DisplayLineTexts(paragraph, 60)) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
      }
    }
    station.StoreWork("soronkent.rtf", Cp("Kiss Anna 9.A") + "\r\n\r\n" +
                                           JoinCrLf(lines) + "\r\n");
    // The answer is queued before the click because the prompter is consulted during JavitasClick.
    station.prompter().Queue(yes ? Answer::kYes : Answer::kNo);
    station.command().JavitasClick();

    QVERIFY(!station.prompter().shown().empty());
    QCOMPARE(station.prompter().shown()[0].kind, MessageKind::kConfirmation);
    QCOMPARE(station.prompter().shown()[0].buttons, MessageButtons::kYesNo);
    QCOMPARE(station.prompter().shown()[0].text,
             std::string(kEnterUseMismatchQuestion));
    // Yes goes on with Enter use switched off. No ends everything after that single question, with
    // no evaluation and no daily file.
    if (yes) {
      QVERIFY(station.command().last_evaluation() != nullptr);
      QVERIFY(!station.command().last_evaluation()->tables.enter_use);
    } else {
      QCOMPARE(station.prompter().shown().size(), size_t{1});
      QVERIFY(station.command().last_evaluation() == nullptr);
      QVERIFY(!Exists(station.layout().daily_file));
    }
  }

  void StoredWorkThatIsTheEtalonIsRefused() {
    Station station;
    station.StoreWork("munka.rtf", Cp("valami\r\n"));
    // Pointing the work path at the etalon's own path triggers the refusal. The refusal names both
    // files, which here are the same file.
    station.state().last_work_path = station.state().last_etalon_path;
    station.command().JavitasClick();
    QCOMPARE(station.prompter().texts(),
             std::vector<std::string>{
                 Cp("A kért értékelés nem hajtható végre!\r\n\r\n"
                    "   A kijelölt dolgozat: etalon_lines.txt\r\n"
                    "   A kijelölt etalon:     etalon_lines.txt")});
    QCOMPARE(station.prompter().shown()[0].kind, MessageKind::kWarning);
    QVERIFY(station.command().last_evaluation() == nullptr);
    QVERIFY(station.form().PanelText(2).empty());
    QVERIFY(!Exists(station.layout().daily_file));
  }

  void CommandThatIsNotReadyOnlyWarns_data() {
    // Each row fails just one of the two readiness conditions: no etalon chosen, or the action
    // switched off.
    QTest::addColumn<bool>("etalon_chosen");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no etalon") << false << true;
    QTest::newRow("command off") << true << false;
  }

  void CommandThatIsNotReadyOnlyWarns() {
    QFETCH(bool, etalon_chosen);
    QFETCH(bool, enabled);
    Station station;
    station.TypeWork(OneErrorWork());
    station.state().etalon_chosen = etalon_chosen;
    station.form()
        .ActionNamed(QStringLiteral("JavtsMenuItem"))
        ->setEnabled(enabled);
    station.command().JavitasClick();
    // A refused click gives two warning sounds and no message, saves nothing and leaves the editor
    // editable.
    QCOMPARE(station.warning_sounds(), 2);
    QCOMPARE(station.prompter().texts(), std::vector<std::string>{});
    QVERIFY(!Exists(station.layout().work_file));
    QVERIFY(!station.editor()->isReadOnly());
  }

  void TimedWritingEndedTooEarlyKeepsWhatWasTyped_data() {
    // refusal is the first message expected for the typed length; the backup notice always follows
    // it.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("29 characters")
        << QString(29, QLatin1Char('a')) << QString::fromUtf8(kTooFew);
    QTest::newRow("30 characters")
        << QString(30, QLatin1Char('a')) << QString::fromUtf8(kNoAccess);
  }

  void TimedWritingEndedTooEarlyKeepsWhatWasTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    Station station;
    int closed = 0;
    // The hook replaces the real document close, so the slot can count how often the command
    // closes the document.
    station.command().hooks().close_document = [&closed] { ++closed; };
    station.editor()->setPlainText(typed);
    // An armed timed writing is handled even with the action disabled. What was typed is backed up
    // before the document is closed.
    station.state().timed_armed = true;
    station.form()
        .ActionNamed(QStringLiteral("JavtsMenuItem"))
        ->setEnabled(false);
    station.command().JavitasClick();

    // Read after the click: here the layout's work file is where the backup went, and the second
    // message names it.
    const std::string work_file = station.layout().work_file;
    QCOMPARE(station.prompter().texts(),
             (std::vector<std::string>{FromQString(refusal),
                                       Cp("\r\nA program biztonsági mentést "
                                          "végzett az alábbi fájlba:\r\n\r\n") +
                                           work_file + "\r\n"}));
    QCOMPARE(station.prompter().shown()[0].kind, MessageKind::kError);
    QCOMPARE(station.prompter().shown()[1].kind, MessageKind::kInformation);
    // The backup holds exactly the typed characters, read back through the RTF reader.
    QCOMPARE(ReadRtfText(ReadBytes(work_file)).value_or(std::string()),
             FromQString(typed));
    QCOMPARE(station.warning_sounds(), 2);
    QCOMPARE(closed, 1);
    QVERIFY(station.editor()->toPlainText().isEmpty());
    // The timed state is disarmed, so a later click is not treated as an ended timed writing
    // again.
    QVERIFY(!station.state().timed_armed);
  }

  void TimedWritingBackupThatFailsIsReported() {
    Station station;
    // Blocking the folder makes the backup write fail. The last message then reports the path it
    // could not write, as an error.
    Block(station.Root() + "blocked");
    station.command().environment().layout.work_file =
        station.Root() + "blocked/Temp.RTF";
    station.editor()->setPlainText(QStringLiteral("alma"));
    station.state().timed_armed = true;
    station.form()
        .ActionNamed(QStringLiteral("JavtsMenuItem"))
        ->setEnabled(false);
    station.command().JavitasClick();
    QCOMPARE(station.prompter().texts().back(),
             Cp("\r\nA program nem tudott biztonsági mentést végezni az alábbi "
                "fájlba:\r\n\r\n") +
                 station.Root() + "blocked/Temp.RTF\r\n");
    QCOMPARE(station.prompter().shown().back().kind, MessageKind::kError);
  }

  void WorkFileThatCannotBeWrittenIsRetriedAfterCancel() {
    Station station;
    const std::string folder = station.Root() + "tmp/";
    // Block takes the path without the trailing slash, because it creates a file named like the
    // folder.
    Block(folder.substr(0, folder.size() - 1));
    station.command().environment().layout.work_file = folder + "Temp.RTF";
    int asked = 0;
    // The first prompt frees the folder by swapping the blocking file for a real directory, then
    // answers Cancel. The command then retries the write, which succeeds, so no second prompt
    // appears.
    station.prompter().handler = [&](const RecordingPrompter::Shown&) {
      // The user frees the folder before trying again.
      if (++asked == 1) {
        std::filesystem::remove(Utf8(folder.substr(0, folder.size() - 1)));
        std::filesystem::create_directories(Utf8(folder));
      }
      return Answer::kCancel;
    };
    station.TypeWork(OneErrorWork());
    station.command().JavitasClick();

    QCOMPARE(asked, 1);
    QCOMPARE(station.prompter().shown()[0].kind, MessageKind::kError);
    // The write error offers Yes and Cancel. Cancel retries (here) and Yes quits the program (next
    // slot).
    QCOMPARE(station.prompter().shown()[0].buttons, MessageButtons::kYesCancel);
    QCOMPARE(station.prompter().shown()[0].text,
             Cp("Hozzáférési hiba.\r\nA program nem tud írni az alábbi "
                "könyvtárba:\r\n") +
                 folder + Cp("\r\n\r\nKilépés a programból"));
    QVERIFY(HasWorkMarker(std::filesystem::path(Utf8(folder + "Temp.RTF"))));
    QCOMPARE(station.form().PanelText(2), Cp("Javítás"));
    QCOMPARE(station.exits(), 0);
  }

  void YesToTheWriteErrorEndsTheProgram() {
    Station station;
    Block(station.Root() + "tmp");
    station.command().environment().layout.work_file =
        station.Root() + "tmp/Temp.RTF";
    // Answering Yes to the write error counts one exit. The command stops there, with no
    // evaluation and no daily file.
    station.prompter().Queue(Answer::kYes);
    station.TypeWork(OneErrorWork());
    station.command().JavitasClick();
    QCOMPARE(station.exits(), 1);
    QCOMPARE(station.prompter().shown().size(), size_t{1});
    QVERIFY(station.command().last_evaluation() == nullptr);
    QVERIFY(!Exists(station.layout().daily_file));
  }

  void BackupCopiesAreNumberedOnlyInACompetition_data() {
    // second is the backup name expected for the second work.
    QTest::addColumn<bool>("competition");
    QTest::addColumn<QString>("second");
    QTest::newRow("practice: every copy is the first") << false << "KA_1.rtf";
    QTest::newRow("competition: the numbers go on") << true << "KA_2.rtf";
  }

  void BackupCopiesAreNumberedOnlyInACompetition() {
    QFETCH(bool, competition);
    QFETCH(QString, second);
    Station station;
    station.state().competition_mode = competition;
    station.TypeWork(OneErrorWork());
    station.command().JavitasClick();
    // daily_end of the first evaluation, used to place the second one.
    const int first_end = station.command().daily_end();
    // Removing KA_1.rtf means that in practice mode, finding KA_1.rtf again proves the number was
    // reused; it is not a leftover.
    std::filesystem::remove(
        Utf8(station.layout().user_work_folder + "KA_1.rtf"));

    // The next work: an etalon chosen again, the command available again.
    station.ChooseEtalon(Station::kEtalon);
    station.command().environment().layout.work_file =
        station.Root() + "Temp.RTF";
    station.state().read_only_view = false;
    station.editor()->setReadOnly(false);
    station.form()
        .ActionNamed(QStringLiteral("JavtsMenuItem"))
        ->setEnabled(true);
    // The untouched etalon text gives a second evaluation with zero errors.
    station.TypeWork(EtalonTextLines(Station::kEtalon));
    station.command().JavitasClick();

    QVERIFY(Exists(station.layout().user_work_folder + FromQString(second)));
    // The second evaluation is appended to the day's file two characters after the first one
    // ended. Both summaries, with one and with zero errors, then appear in the file.
    QCOMPARE(station.command().daily_start(), first_end + 2);
    const std::string daily =
        ReadRtfText(ReadBytes(station.layout().daily_file))
            .value_or(std::string());
    QVERIFY(daily.find(Cp("  Hibaszám:        1")) != std::string::npos);
    QVERIFY(daily.find(Cp("  Hibaszám:        0")) != std::string::npos);
  }

  void FailedSharedCopyOfTheDailyFileWarns() {
    Station station;
    const std::string student_folder = station.layout().student_folder;
    // With the student folder blocked, only the shared copy of the daily file fails. The result is
    // one warning naming that folder, while the local daily file and the evaluation view are still
    // produced.
    Block(student_folder.substr(0, student_folder.size() - 1));
    station.TypeWork(OneErrorWork());
    station.command().JavitasClick();
    QCOMPARE(station.prompter().texts(),
             std::vector<std::string>{
                 Cp("\r\nEredménytelen mentés az alábbi mappába:\r\n\r\n") +
                 student_folder});
    QCOMPARE(station.prompter().shown()[0].kind, MessageKind::kWarning);
    QVERIFY(Exists(station.layout().daily_file));
    QCOMPARE(station.form().PanelText(2), Cp("Javítás"));
  }

  void DownloadedTextGetsItsHeaderLinesAndTheEndTime() {
    Station station;
    station.state().online_mode = true;
    // In online mode the downloaded header lines come from header_form. The evaluation appends a
    // third line that ends with work_end_time, here 10:01:02.
    station.command().environment().header_form = {
        Cp("Kiss Anna, Osztály: 9.A"),
        Cp("Letöltés időpontja: 2026.12.13 9:55:00")};
    station.state().work_end_time =
        QDateTime(QDate(2026, 12, 13), QTime(10, 1, 2));
    station.TypeWork(OneErrorWork());
    station.command().JavitasClick();
    const std::vector<std::string>& header =
        station.command().environment().header_form;
    QCOMPARE(header.size(), size_t{3});
    QVERIFY(header[2].starts_with("Dolgozat befejezve: "));
    QVERIFY(header[2].ends_with("10:01:02"));
    const std::vector<std::string> lines = station.Lines();
    QCOMPARE(lines[0], header[0]);
    QCOMPARE(lines[2], header[2]);
    QCOMPARE(station.command().last_evaluation()->tables.total_errors, 1);
  }

  // "ő" typed as "ö" and a small letter for "Érdemes": the map of the shown
  // evaluation, reached from the work menu, blames the Ő key and the left
  // Shift and nothing else.
  void ErrorMapOfTheShownEvaluationOpensFromTheWorkMenu() {
    Station station;
    KeyErrorMapCommand& command = station.form().key_error_map();
    int opened = 0;
    // exec_form replaces the modal display of the map form. It counts openings and returns at
    // once.
    command.exec_form = [&opened](KeyErrorMapForm&) {
      ++opened;
      return 0;
    };
    QAction* item =
        station.form().ActionNamed(QStringLiteral("HibaTerkepItem"));
    QVERIFY(item != nullptr);
    // With no evaluation shown yet, the map item only shows kNoEvaluationForMap and never opens
    // the form.
    item->trigger();
    QCOMPARE(opened, 0);
    QCOMPARE(station.prompter().texts().back(),
             std::string(kNoEvaluationForMap));

    // Two changes on line index 4: a capitalised first letter and one accented letter. Together
    // they give exactly two errors.
    station.TypeWork(
        WorkWithErrorOn(EtalonTextLines(Station::kEtalon), 4,
                        Cp("Érdemes rövid szakaszokban dolgozni, pihenőkkel"),
                        Cp("érdemes rövid szakaszokban dolgozni, pihenökkel")));
    station.command().JavitasClick();
    QCOMPARE(station.command().last_evaluation()->tables.total_errors, 2);

    QStringList weakest;
    QStringList fingers;
    QColor o_acute;
    QColor o_umlaut;
    QString lines;
    // This form callback gathers the list texts, two key colours and the line-fault label, so they
    // can be checked after the form returns.
    command.exec_form = [&](KeyErrorMapForm& form) {
      ++opened;
      for (int i = 0; i < form.WeakestKeys()->count(); ++i)
        weakest << form.WeakestKeys()->item(i)->text();
      for (int i = 0; i < form.Fingers()->count(); ++i)
        fingers << form.Fingers()->item(i)->text();
      o_acute = form.Key(23)->palette().color(QPalette::Window);
      o_umlaut = form.Key(10)->palette().color(QPalette::Window);
      lines = form.LineFaults()->text();
      return 0;
    };
    item->trigger();
    QCOMPARE(opened, 1);
    // Ő: 1 of its 2 presses; the left Shift: 1 of its 1.
    QCOMPARE(weakest,
             QStringList({QString::fromUtf8("bal Shift  1 hiba / 1 leütés, "
                                            "1000,0 ‰"),
                          QString::fromUtf8("Ő  1 hiba / 2 leütés, 500,0 ‰")}));
    // Nine finger entries. Only the left and right little fingers carry an error, and the right
    // ring finger has none.
    QCOMPARE(fingers.size(), 9);
    QVERIFY(fingers[0].startsWith(QString::fromUtf8("bal kisujj  1 hiba")));
    QVERIFY(fingers[7].startsWith(QString::fromUtf8("jobb kisujj  1 hiba")));
    QVERIFY(fingers[6].startsWith(QString::fromUtf8("jobb gyűrűsujj  0 hiba")));
    // A key with an error is painted pure red; a key without errors stays white.
    QCOMPARE(o_acute, QColor(255, 0, 0));
    QCOMPARE(o_umlaut, QColor(255, 255, 255));
    QCOMPARE(lines,
             QString::fromUtf8("Kihagyott sorok: 0    Fölösleges sorok: 0"));
  }
};

}  // namespace billora

QTEST_MAIN(billora::EvaluationCommandTest)
#include "evaluation_command_test.moc"
