// The results register through the window: the recording started and
// stopped from Eszközök, a stored work evaluated and its result exported
// from the right-click menu and the work command, the numbered register,
// the write failures, and the CSV copy read back.

#include "app/records/register_commands.h"

#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "app/records/choice_commands.h"
#include "app/records/eredm_form.h"
#include "app/shell/popup_menus.h"
#include "engine/records/register_csv.h"
#include "engine/text/lines.h"
#include "tests/app/measures/evaluation_test_support.h"

namespace billora {

using namespace evaluation_test;

namespace {

namespace fs = std::filesystem;

// Prompt texts the tests compare with what the prompter showed; kContinue is followed directly by
// the register's path when recording starts on a file that already exists.
const char kStart[] = "Javítási eredmények mentése\r\n\r\nElindítja?";
const char kContinue[] =
    "Az alábbi fájlt folytatja?\r\nNemleges válasz esetén a fáj tartalma "
    "törlődik!\r\n\r\n";
// Expected as the last prompt text when the recording item is triggered a second time, while a
// recording is running.
const char kStop[] = "Javítási eredmények rögzítésének leállítása";
// Expected warning text when the export item fires before any work has been evaluated.
const char kOnlyAfter[] = "Az eredmények csak a Javítás után exportálhatók!";

// Parent folders are created first, so a register can be seeded before recording starts or a plain
// file can be put where a folder belongs; binary mode keeps CRLF ends in the given bytes
// unchanged.
void WriteBytes(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(Utf8(path)).parent_path());
  std::ofstream out(fs::path(Utf8(path)), std::ios::binary);
  out << bytes;
}

// A teacher's station: the register in the data root's EXPORT folder, the
// result dialog answered by a script that records what it was given.
class RegisterStation : public Station {
 public:
  // Teacher mode and the register path are set before the hooks are replaced; the form's own
  // dialog hook is copied into dialog_entry before being overwritten, so a test can put the real
  // dialog back.
  RegisterStation() {
    state().teacher_mode = true;
    state().startup.station.classroom_start = true;
    state().startup.layout.export_file = RegisterText();
    RegisterHooks& hooks = form().results_register().hooks();
    dialog_entry = hooks.edit_entry;
    // A fixed clock makes the time-stamped copy's file name predictable: the 9:05 returned here
    // appears as the _9.5_ part of the copy's name read in the export test.
    hooks.now = [] { return QTime(9, 5); };
    // Beeps are counted instead of sounded, so a test can check that exactly one was requested.
    hooks.beep = [this] { ++beeps; };
    // Each dialog call is logged, prefill and memo, before it is answered; a null answer returns
    // nullopt, which the tests use as Mégse, otherwise answer decides the entry that is stored.
    hooks.edit_entry = [this](const RegisterEntry& prefill,
                              const std::vector<std::string>& memo)
        -> std::optional<RegisterEntry> {
      prefills.push_back(prefill);
      memos.push_back(memo);
      if (!answer) return std::nullopt;
      return answer(prefill);
    };
  }

  // The constructor hands this same path to export_file, so the station and the test checks always
  // agree on the register's location.
  std::string RegisterText() { return Root() + "EXPORT/2026.12.1_E.TXT"; }
  std::string Register() { return ReadBytes(RegisterText()); }
  QAction* Item(const char* name) {
    return form().ActionNamed(QString::fromLatin1(name));
  }
  // Scans the first popup menu for the LocMenuExp action and returns nullptr if it is absent,
  // which the tests treat as proof that the export entry is offered only while recording.
  QAction* ExportItem() {
    for (QAction* action : form().popups().PopupMenu1()->actions()) {
      if (action->objectName() == QStringLiteral("LocMenuExp")) return action;
    }
    return nullptr;
  }
  // Reads the flag from the shared state rather than the menu check mark, so tests can check that
  // the two agree.
  bool Recording() { return state().register_recording.recording; }

  // Eszközök > Eredményjegyzék answered Yes, then `then`.
  void StartRecording(Answer then = Answer::kYes) {
    prompter().Queue(Answer::kYes);
    prompter().Queue(then);
    Item("EredmItem")->trigger();
  }

  // A stored work of this name evaluated with one error on line 2.
  void EvaluateStoredWork(const std::string& name) {
    const std::vector<std::string> lines =
        WorkWithErrorOn(EtalonTextLines(kEtalon), 1, "gyakorol", "gyakorl");
    // The header line before the blank line is what later arrives as the dialog's memo, as the
    // export test compares.
    StoreWork(name, Cp("Kiss Anna 9.A        2026.12.12 10:00") + "\r\n\r\n" +
                        JoinCrLf(lines) + "\r\n");
    ChooseEtalon(kEtalon);
    // The item is enabled by hand because JavitasClick is called directly instead of through the
    // menu.
    Item("JavtsMenuItem")->setEnabled(true);
    command().JavitasClick();
  }

  // One element per dialog call, in call order.
  std::vector<RegisterEntry> prefills;
  std::vector<std::vector<std::string>> memos;
  // By default the prefill is accepted unchanged; setting this to nullptr makes the dialog act as
  // cancelled.
  std::function<RegisterEntry(const RegisterEntry&)> answer =
      [](const RegisterEntry& prefill) { return prefill; };
  int beeps = 0;
  // The window's own TEredmForm.
  decltype(RegisterHooks::edit_entry) dialog_entry;
};

}  // namespace

class RegisterCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Two rows: keep the existing register's contents, or answer No and have the file emptied.
  void StartingOnAnExistingRegister_data() {
    QTest::addColumn<bool>("go_on");
    QTest::newRow("continued") << true;
    QTest::newRow("emptied") << false;
  }

  void StartingOnAnExistingRegister() {
    QFETCH(bool, go_on);
    RegisterStation station;
    // Stored lines hold tab-separated name, workplace, birth year, gross, errors and net, each
    // ended by CRLF.
    const std::string old =
        Cp("Kiss Anna\t-\t-\t1200\t3\t900\r\nNagy "
           "Béla\tIskola\t2008\t800\t0\t800\r\n");
    WriteBytes(station.RegisterText(), old);

    station.StartRecording(go_on ? Answer::kYes : Answer::kNo);

    QCOMPARE(station.prompter().texts(),
             (std::vector<std::string>{
                 Cp(kStart), Cp(kContinue) + station.RegisterText()}));
    // The second question offers only Yes and No.
    QCOMPARE(station.prompter().shown()[1].buttons, MessageButtons::kYesNo);
    QVERIFY(station.Recording());
    QVERIFY(station.Item("EredmItem")->isChecked());
    QVERIFY(station.ExportItem() != nullptr);
    QCOMPARE(station.ExportItem()->text(),
             QString::fromUtf8("Eredmény export"));
    QCOMPARE(station.form().PanelText(2), Cp("Eredmények"));
    QCOMPARE(station.form().windowTitle(), ToQString(station.RegisterText()));
    // The register is shown read-only and unmodified, so viewing it does not mark the document as
    // dirty.
    QVERIFY(station.editor()->isReadOnly());
    QVERIFY(!station.editor()->document()->isModified());
    if (go_on) {
      QCOMPARE(station.Register(), old);
      // The view prefixes each line with its number, a dot and a tab, while the file bytes checked
      // just above stay unnumbered.
      QCOMPARE(station.Lines(),
               (std::vector<std::string>{
                   Cp("1.\tKiss Anna\t-\t-\t1200\t3\t900"),
                   Cp("2.\tNagy Béla\tIskola\t2008\t800\t0\t800")}));
      // Register lines carry no error colouring: the checked character is plain black and not
      // bold.
      QCOMPARE(station.FormatAt(1, 4).foreground().color(), QColor(Qt::black));
      QVERIFY(!station.FormatAt(1, 4).font().bold());
    } else {
      // Answering No truncates the file to zero bytes and leaves the view empty.
      QCOMPARE(station.Register(), std::string());
      QVERIFY(station.editor()->toPlainText().isEmpty());
    }
  }

  void StartingWithoutARegisterCreatesItEmpty() {
    RegisterStation station;
    station.StartRecording();
    QCOMPARE(station.prompter().texts(), std::vector<std::string>{Cp(kStart)});
    // The file exists right after starting, even though nothing has been exported yet.
    QVERIFY(Exists(station.RegisterText()));
    QCOMPARE(station.Register(), std::string());
    QVERIFY(station.Recording());
  }

  void AnsweringNoStartsNothing() {
    RegisterStation station;
    // Only one answer is queued, because a No to the start question means no further question is
    // asked and no folder or file is created.
    station.prompter().Queue(Answer::kNo);
    station.Item("EredmItem")->trigger();
    QVERIFY(!station.Recording());
    QVERIFY(!station.Item("EredmItem")->isChecked());
    QVERIFY(station.ExportItem() == nullptr);
    QVERIFY(!Exists(station.RegisterText()));
  }

  void ARegisterThatCannotBeWrittenStopsTheRecording() {
    RegisterStation station;
    // A file where the register's folder should be.
    WriteBytes(station.Root() + "EXPORT", "x");
    station.StartRecording();
    QCOMPARE(station.prompter().texts().back(),
             Cp("A program nem tud írni a ") + station.Root() + "EXPORT" +
                 Cp(" mappába"));
    QCOMPARE(station.prompter().shown().back().kind, MessageKind::kError);
    QVERIFY(!station.Recording());
    QVERIFY(!station.Item("EredmItem")->isChecked());
    QVERIFY(station.ExportItem() == nullptr);
  }

  void ExportingTheSameNameTwiceLeavesOneLine() {
    RegisterStation station;
    station.StartRecording();
    station.EvaluateStoredWork("Kiss Anna.rtf");
    const Evaluation* evaluation = station.command().last_evaluation();
    QVERIFY(evaluation != nullptr);
    // Gross and error counts are read from the evaluation itself, so the expectations follow
    // whatever it computes; with one error the expected net is gross minus 100, e.g. a gross of
    // 1000 gives 900.
    const int gross = evaluation->score.keystrokes;
    const int errors = evaluation->tables.total_errors;
    QCOMPARE(errors, 1);
    QCOMPARE(station.form().PanelText(2), Cp("Javítás"));
    // The evaluation used the etalon up; the menu still opens over it.
    QVERIFY(!station.state().etalon_chosen);
    QCOMPARE(station.form().popups().MenuFor(),
             station.form().popups().PopupMenu1());

    // The prefill carries "-" for workplace and birth year; this answer fills both in.
    station.answer = [](RegisterEntry entry) {
      entry.workplace = Cp("Petőfi Gimnázium");
      entry.birth_year = "2009";
      return entry;
    };
    station.ExportItem()->trigger();
    // The figures as they follow the name in the window title: gross, the error count, then net,
    // joined by " - ".
    const std::string figures =
        " - " + std::to_string(gross) + " - 1 - " + std::to_string(gross - 100);
    QCOMPARE(station.form().windowTitle(),
             ToQString(Cp("Tárolva: Kiss Anna") + figures));
    QCOMPARE(station.prefills.at(0),
             (RegisterEntry{"Kiss Anna", "-", "-", std::to_string(gross), "1",
                            std::to_string(gross - 100)}));
    QCOMPARE(
        station.memos.at(0),
        std::vector<std::string>{Cp("Kiss Anna 9.A        2026.12.12 10:00")});
    const std::string line = Cp("Kiss Anna\tPetőfi Gimnázium\t2009\t") +
                             std::to_string(gross) + "\t1\t" +
                             std::to_string(gross - 100) + "\r\n";
    QCOMPARE(station.Register(), line);
    // The time-stamped copy in the same folder receives exactly the same single line as the
    // register.
    QCOMPARE(ReadBytes(station.Root() + "EXPORT/2026.12.1_9.5_E.TXT"), line);

    // Again: the personal data are taken over, the line is replaced.
    station.answer = [](RegisterEntry entry) {
      entry.errors = "2";
      entry.net = std::to_string(std::stoi(entry.gross) - 200);
      return entry;
    };
    station.ExportItem()->trigger();
    QCOMPARE(station.prefills.at(1).workplace, Cp("Petőfi Gimnázium"));
    QCOMPARE(station.prefills.at(1).birth_year, "2009");
    QVERIFY(station.form().windowTitle().startsWith(
        QString::fromUtf8("Frissítve: Kiss Anna - ")));
    QCOMPARE(station.Register(), Cp("Kiss Anna\tPetőfi Gimnázium\t2009\t") +
                                     std::to_string(gross) + "\t2\t" +
                                     std::to_string(gross - 200) + "\r\n");
    // Counts export actions, not lines: two exports, yet the register holds one line.
    QCOMPARE(station.state().register_recording.exported_count, 2);
  }

  // The teacher gives the person's name rather than the file's (as for
  // every "….docx"): the next export of the same work keeps that name and
  // what was typed for it, and replaces its line.
  void ARenamedWorkKeepsItsLineAndPersonalData() {
    RegisterStation station;
    station.StartRecording();
    // The file name differs from the name typed in the dialog, so the second export shows whether
    // the typed name is remembered for this work.
    station.EvaluateStoredWork("KissA.rtf");
    station.answer = [](RegisterEntry entry) {
      entry.name = Cp("Kiss Anna");
      entry.workplace = Cp("Petőfi Gimnázium");
      return entry;
    };
    station.ExportItem()->trigger();
    station.answer = [](const RegisterEntry& prefill) { return prefill; };
    station.ExportItem()->trigger();
    QCOMPARE(station.prefills.size(), std::size_t{2});
    QCOMPARE(station.prefills[1].name, Cp("Kiss Anna"));
    QCOMPARE(station.prefills[1].workplace, Cp("Petőfi Gimnázium"));
    QVERIFY(station.form().windowTitle().startsWith(
        QString::fromUtf8("Frissítve: Kiss Anna - ")));
    const std::vector<std::string> lines =
        SplitParagraphs(NormalizeLineEnds(station.Register()));
    QCOMPARE(lines.size(), std::size_t{2});  // one line and the end
    // The birth year was never typed, so it stays "-".
    QVERIFY(lines[0].starts_with(Cp("Kiss Anna\tPetőfi Gimnázium\t-\t")));
  }

  void ExportWithoutAnEvaluationWarns() {
    RegisterStation station;
    station.StartRecording();
    // With no evaluation yet, the export only warns and beeps once; no dialog opens and the
    // register stays empty.
    station.ExportItem()->trigger();
    QCOMPARE(station.prompter().texts().back(), Cp(kOnlyAfter));
    QCOMPARE(station.prompter().shown().back().kind, MessageKind::kWarning);
    QCOMPARE(station.beeps, 1);
    QVERIFY(station.prefills.empty());
    QCOMPARE(station.Register(), std::string());
  }

  void TheWorkCommandExportsTheEvaluatedWorkFirst() {
    RegisterStation station;
    station.StartRecording();
    // A work was chosen: the next work command exports its evaluation.
    station.state().register_recording.work_choice = false;
    station.EvaluateStoredWork(Cp("Nagy Béla.rtf"));
    station.answer = nullptr;  // Mégse
    // The work command first opens the export dialog for the evaluated work; the null answer
    // cancels it, so nothing is written, yet the flag below is set back to true.
    station.form().choices().DolgBetoltClick();
    QCOMPARE(station.prefills.size(), size_t{1});
    QCOMPARE(station.prefills[0].name, Cp("Nagy Béla"));
    QCOMPARE(station.Register(), std::string());
    // Cancelled or not, the next command chooses a work.
    QVERIFY(station.state().register_recording.work_choice);
  }

  void TheRealDialogStoresWhatTheTeacherTyped() {
    RegisterStation station;
    station.StartRecording();
    station.EvaluateStoredWork("Kiss Anna.rtf");
    // The real dialog is restored, so nothing is added to prefills from here on.
    station.form().results_register().hooks().edit_entry = station.dialog_entry;
    bool answered = false;
    // trigger() blocks while the modal dialog runs, so the zero timer fires inside its event loop;
    // if no TEredmForm is active, answered stays false and the test fails.
    QTimer::singleShot(0, [&] {
      auto* dialog =
          qobject_cast<TEredmForm*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      // The text typed into Edit2 ends up in the second column of the stored line, as checked
      // below, and BitBtn1 accepts the dialog.
      dialog->findChild<QLineEdit*>("Edit2")->setText(QStringLiteral("9.A"));
      QTest::mouseClick(dialog->findChild<QPushButton*>("BitBtn1"),
                        Qt::LeftButton);
      answered = true;
    });
    station.ExportItem()->trigger();
    QVERIFY(answered);
    QVERIFY(station.Register().starts_with(Cp("Kiss Anna\t9.A\t-\t")));
  }

  void StoppingShowsTheRegisterNumbered() {
    RegisterStation station;
    station.StartRecording();
    station.EvaluateStoredWork("Kiss Anna.rtf");
    station.ExportItem()->trigger();
    // A second trigger while recording asks the stop question, and the queued Yes ends the
    // recording.
    station.prompter().Queue(Answer::kYes);
    station.Item("EredmItem")->trigger();
    QCOMPARE(station.prompter().texts().back(), Cp(kStop));
    QVERIFY(!station.Recording());
    QVERIFY(!station.Item("EredmItem")->isChecked());
    QVERIFY(station.ExportItem() == nullptr);
    QCOMPARE(station.form().PanelText(2), Cp("Eredmények"));
    // After stopping, the view shows the register numbered: one line for the one export.
    QCOMPARE(station.Lines().size(), size_t{1});
    QVERIFY(station.Lines()[0].starts_with("1.\tKiss Anna\t-\t-\t"));
    // The view has no file: a save cannot write it over the register.
    QVERIFY(station.state().document_path != station.RegisterText());
  }

  void AnExportCutShortKeepsTheRegisterAndStopsTheRecording() {
    RegisterStation station;
    const std::string old = "Nagy\t-\t-\t800\t0\t800\r\n";
    WriteBytes(station.RegisterText(), old);
    station.StartRecording();
    station.EvaluateStoredWork("Kiss Anna.rtf");

    // Writing past the file size limit raises SIGXFSZ, which would end the process, so it is
    // ignored and the write fails with an error instead; the previous handler is saved so it can
    // be restored.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit capped = saved;
    // The cap allows only four bytes beyond the seeded register, so the new line cannot be written
    // in full; the limit and the handler are restored right after the one export, so later writes
    // are unaffected.
    capped.rlim_cur = old.size() + 4;
    setrlimit(RLIMIT_FSIZE, &capped);
    station.ExportItem()->trigger();
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    // The seeded bytes survive unchanged, the error names the folder, and recording stops.
    QCOMPARE(station.Register(), old);
    QCOMPARE(station.prompter().shown().back().kind, MessageKind::kError);
    QCOMPARE(station.prompter().texts().back(),
             Cp("A program nem tud írni a ") + station.Root() + "EXPORT" +
                 Cp(" mappába"));
    QVERIFY(!station.Recording());
  }

  void TheCsvCopyReadsBack() {
    RegisterStation station;
    station.StartRecording();
    station.EvaluateStoredWork(Cp("Őry Ödön.rtf"));
    // A workplace beginning with "=" is written to the CSV with a leading apostrophe, in quotes,
    // with its inner quotes doubled, as the expected bytes below show.
    station.answer = [](RegisterEntry entry) {
      entry.workplace = "=HYPERLINK(\"x\")";
      return entry;
    };
    station.ExportItem()->trigger();
    station.EvaluateStoredWork("Kiss Anna.rtf");
    station.answer = [](RegisterEntry entry) { return entry; };
    station.ExportItem()->trigger();
    // Both rows expect the same figures because both works are stored from the same lines with the
    // same one error.
    const Evaluation* evaluation = station.command().last_evaluation();
    const std::string figures =
        std::to_string(evaluation->score.keystrokes) + ",1," +
        std::to_string(evaluation->score.keystrokes - 100);

    station.Item("EredmCsvItem")->trigger();
    // The CSV sits next to the register, with the same name and a .csv extension.
    const std::string csv_path = station.Root() + "EXPORT/2026.12.1_E.csv";
    QCOMPARE(station.prompter().texts().back(),
             Cp("\r\nAz eredményjegyzék táblázatként (CSV) elmentve:\r\n\r\n") +
                 csv_path);
    QCOMPARE(station.prompter().shown().back().kind, MessageKind::kInformation);
    // The file starts with the UTF-8 byte order mark and a header row, and uses commas and CRLF;
    // "-" fields are kept as they are.
    QCOMPARE(ReadBytes(csv_path),
             std::string("\xEF\xBB\xBF") +
                 "Név,Munkahely,Szül. év,Bruttó,Hibaszám,Nettó leütés\r\n"
                 "Őry Ödön,\"'=HYPERLINK(\"\"x\"\")\",-," +
                 figures +
                 "\r\n"
                 "Kiss Anna,-,-," +
                 figures + "\r\n");
  }

  void TheCsvOfAnEmptyRegisterIsRefused() {
    RegisterStation station;
    // No recording was ever started, so there is no register: only a message is shown and no CSV
    // file is written.
    station.Item("EredmCsvItem")->trigger();
    QCOMPARE(station.prompter().texts().back(),
             Cp("\r\nAz eredményjegyzék még üres:\r\n\r\n") +
                 station.RegisterText());
    QVERIFY(!Exists(station.Root() + "EXPORT/2026.12.1_E.csv"));
  }

  void TheCsvItemFollowsTheTeacherTool() {
    RegisterStation station;
    // The CSV item's enabled state follows the recording item's in both directions.
    station.Item("EredmItem")->setEnabled(false);
    QVERIFY(!station.Item("EredmCsvItem")->isEnabled());
    station.Item("EredmItem")->setEnabled(true);
    QVERIFY(station.Item("EredmCsvItem")->isEnabled());
  }
};

}  // namespace billora

QTEST_MAIN(billora::RegisterCommandsTest)
#include "register_commands_test.moc"
