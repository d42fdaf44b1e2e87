// The classroom roster through the main window: the class list edited and
// saved with its line checks, the class and student folders it asks for,
// a list that cannot be read or written, the teacher's choice of two
// students in turn (each with their own folders and today's work file),
// the look back for a student's latest day, and the quick switch menu.

#include "app/records/student_switch.h"

#include <pwd.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/measures/evaluation_command.h"
#include "app/records/history_commands.h"
#include "app/records/sel_file_form.h"
#include "app/shell/document_commands.h"
#include "app/shell/kerelmek_form.h"
#include "app/shell/main_form.h"
#include "app/shell/nevsor_form.h"
#include "app/shell/popup_menus.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/tanulo_form.h"
#include "engine/records/class_list.h"
#include "engine/records/roster_requests.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"
#include "tests/support/english_words.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

std::string Cp(const char* utf8) {
  return FromQString(QString::fromUtf8(utf8));
}

// Creates the parent folders first, so a fixture can be dropped at a nested path such as
// DOLGOZAT/9.A/KissAnna/ before the program has made it. The file is written in binary, so the
// CRLF line ends are kept as given.
void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(NativePath(path).parent_path());
  std::ofstream out(NativePath(path), std::ios::binary);
  out << bytes;
}

// Reads the whole file in binary, so CRLF pairs and trailing line ends take part in the byte
// comparisons.
std::string ReadFile(const std::string& path) {
  std::ifstream in(NativePath(path), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A day file as the program writes it (marked), with a text to recognise.
std::string DayFile(const char* text, bool marked = true) {
  // The marker is only the RTF version word: DayFile("x") gives "{\rtf2\ansi x}" and DayFile("x",
  // false) gives "{\rtf1\ansi x}". The second form is what makes the day file count as changed in
  // Word.
  return std::string(marked ? "{\\rtf2" : "{\\rtf1") + "\\ansi " + text + "}";
}

const char kRoster[] =
    "-9.A-\r\nKiss Anna, KA\r\nNagy B\xE9la, NB\r\n\r\n-10.C-\r\nT\xF3th Ede, "
    "TE\r\n";

// A teacher's station in a temporary data root.
struct Station {
  // Members are built in declaration order and destroyed in reverse. So the prompter exists before
  // the form that takes its address and outlives it, and the temporary root is removed last.
  QTemporaryDir dir;
  ScriptedPrompter prompter;
  TMainForm form{&prompter};
  // Counts how often the history opened its day list; the hook below never lets that dialog
  // actually show.
  int day_lists = 0;

  Station() {
    StorageLayout& layout = form.state().startup.layout;
    layout.data_root = Root() + "data/";
    layout.temp_folder = Root() + "tmp/";
    layout.class_list_file = layout.data_root + "Nevsor.txt";
    layout.user_work_folder = layout.temp_folder;
    layout.student_folder = layout.data_root + "DOLGOZAT/";
    fs::create_directories(NativePath(layout.student_folder));
    fs::create_directories(NativePath(layout.temp_folder));
    form.state().teacher_mode = true;
    form.state().startup.identity.student_class = "Noname";
    Switch().hooks().today = [] { return QDate(2024, 3, 15); };
    form.history().hooks().today = [] { return QDate(2024, 3, 15); };
    // Returning Rejected stands in for the teacher closing the list of earlier days without
    // picking one.
    form.history().hooks().run_day_list = [this](TSelFileForm&) {
      ++day_lists;
      return int(QDialog::Rejected);
    };
  }

  std::string Root() const { return FromQString(dir.path()) + "/"; }
  std::string Data() const { return Root() + "data/"; }
  StudentSwitch& Switch() { return form.student_switch(); }
  // Returns a reference to the form's live layout, so a reference kept by a test shows the values
  // of every later switch.
  const StorageLayout& layout() { return form.state().startup.layout; }

  // Chooses the class and the student (by position) in TTanuloForm.
  void Choose(const char* class_utf8, int student) {
    // Stays installed after Choose returns and answers every later run of the choice dialog. The
    // class is set before the index, so the index picks from that class's students.
    Switch().hooks().run_choice = [=](TTanuloForm& choice) {
      choice.OsztCBox()->setCurrentText(QString::fromUtf8(class_utf8));
      choice.UsersCBox()->setCurrentIndex(student);
      return int(QDialog::Accepted);
    };
    form.ActionNamed(QStringLiteral("TanuloSelect"))->trigger();
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    // Message texts come out in the order they were shown, which the vector comparisons rely on.
    for (const auto& shown : prompter.shown()) texts.push_back(shown.text);
    return texts;
  }

  QStringList PopupCaptions() {
    QStringList captions;
    // Item 0 is the class change entry; the students of the current class follow in list order.
    for (QAction* item : form.popups().PopupMenu3()->actions()) {
      captions << item->text();
    }
    return captions;
  }
};

}  // namespace

class StudentSwitchTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt's test mode redirects the standard locations to test-only folders, so no real user settings
  // are touched.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void RosterEditedAndSavedWithItsLineChecks() {
    Station station;
    WriteFile(station.layout().class_list_file, kRoster);
    // The memo shows the list with plain newlines and without the last line end. Save stays
    // disabled until the text is edited.
    TNevsorForm roster(station.prompter, station.layout(), false);
    QCOMPARE(roster.windowTitle(),
             QString::fromUtf8("Osztályok, névsorok szerkesztése"));
    QCOMPARE(
        roster.Memo1()->toPlainText(),
        QString::fromUtf8(
            "-9.A-\nKiss Anna, KA\nNagy Béla, NB\n\n-10.C-\nTóth Ede, TE"));
    QVERIFY(!roster.Button3()->isEnabled());

    // Each bad line trips a different check: a leading space, a line too short, no ", " before the
    // monogram, a monogram repeated inside 9.A, and a class header missing its closing dash, which
    // is reported as short.
    roster.Memo1()->setPlainText(QString::fromUtf8(
        "-9.A-\nKiss Anna, KA\n Rossz Sor, RS\nAb, C\nKiss,AB\n"
        "Kov\u00e1cs Anna, KA\n-9.B\n"));
    QVERIFY(roster.Button3()->isEnabled());
    // The save still writes the text exactly as edited, with CRLF line ends and a final CRLF. The
    // checks only warn about the bad lines.
    roster.Button3Click();
    QCOMPARE(
        ReadFile(station.layout().class_list_file),
        Cp("-9.A-\r\nKiss Anna, KA\r\n Rossz Sor, RS\r\nAb, C\r\nKiss,AB\r\n"
           "Kovács Anna, KA\r\n-9.B\r\n"));
    // One warning per faulty line, in list order. The duplicate check names the later line, not
    // the first Kiss Anna.
    QCOMPARE(station.Texts(),
             (std::vector<std::string>{
                 Cp("Hibás, szóközzel kezdődő sor:\r\n Rossz Sor, RS\r\n"),
                 Cp("Hibás, rövid sor:\r\nAb, C\r\n"),
                 Cp("Hibás sor, nem tartalmaz monogramot:\r\nKiss,AB\r\n"),
                 Cp("Ismétlődő monogram az osztályban:\r\nKovács Anna, KA\r\n"),
                 Cp("Hibás, rövid sor:\r\n-9.B\r\n")}));
    for (const auto& shown : station.prompter.shown()) {
      QCOMPARE(shown.kind, MessageKind::kWarning);
    }
    QVERIFY(!roster.Button3()->isEnabled());

    station.prompter.Clear();
    roster.HelpBtnClick();
    QCOMPARE(
        station.Texts(),
        (std::vector<std::string>{Cp(
            "Az osztálynevet \"-\" (kötőjelek) közé kell tenni!\r\n\r\n"
            "A tanuló nevét vessző + szóköz + 2-3 betűs monogram kövesse.")}));
  }

  // A student adds themselves on another station while the teacher edits:
  // the teacher's save keeps that line and shows it, and keeps the
  // teacher's own removal.
  void AStudentAddedWhileTheRosterIsOpenKeepsTheLine() {
    Station station;
    WriteFile(station.layout().class_list_file, kRoster);
    TNevsorForm roster(station.prompter, station.layout(), false);
    // Another station adds a student to the file after the editor has loaded it, so the editor's
    // text no longer matches the file.
    QVERIFY(AddStudentToClassList(station.layout().class_list_file, "9.A",
                                  Cp("Új Elek"), "UE")
                .ok());
    // The teacher's edit drops Nagy Béla and knows nothing of Új Elek.
    roster.Memo1()->setPlainText(
        QString::fromUtf8("-9.A-\nKiss Anna, KA\n\n-10.C-\nTóth Ede, TE"));
    roster.Button3Click();
    // The merged result places the outside addition at the top of 9.A, keeps the removal, and is
    // loaded back into the memo.
    const QString saved = QString::fromUtf8(
        "-9.A-\nÚj Elek, UE\nKiss Anna, KA\n\n-10.C-\nTóth Ede, TE");
    QCOMPARE(ToQString(ReadFile(station.layout().class_list_file)),
             QString(saved).replace(QLatin1Char('\n'), QLatin1String("\r\n")) +
                 QLatin1String("\r\n"));
    QCOMPARE(roster.Memo1()->toPlainText(), saved);
    QVERIFY(!roster.Button3()->isEnabled());
  }

  // A student's request waits behind "Kérelmek (1)…"; taken over, the
  // student joins the list, with the teacher's unsaved edit kept, the list
  // in the editor read again and the request gone.
  void ARequestTakenOverInTheRosterEditor() {
    Station station;
    WriteFile(station.layout().class_list_file, kRoster);
    // The request carries the account of the user running the test, read from the system password
    // database.
    const passwd* self = ::getpwuid(::geteuid());
    QVERIFY(self != nullptr);
    RosterRequest request;
    request.student_class = "9.A";
    request.student_name = "Vas Ida";
    request.monogram = "VI";
    request.account = self->pw_name;
    request.time = {2024, 3, 15, 7, 55};
    // The request folder is derived from the data root, and it must exist before
    // WriteRosterRequest can put the request there.
    const RosterRequestPlace place = RosterRequestPlaceOf(station.Data());
    fs::create_directories(NativePath(place.folder));
    QVERIFY(WriteRosterRequest(place.folder, request).ok());

    TNevsorForm roster(station.prompter, station.layout(), false);
    QVERIFY(roster.KerelmekBtn()->isVisibleTo(&roster));
    QCOMPARE(roster.KerelmekBtn()->text(), QString::fromUtf8("&Kérelmek (1)…"));
    roster.Memo1()->appendPlainText(QStringLiteral("Kov Ede, KE"));
    int listed = -1;
    QString shown;
    // Packs the list size before and after the take-over into one number. For example, 1 request
    // before and 0 after gives 1*10+0 = 10.
    roster.run_requests = [&](TKerelmekForm& requests) {
      listed = requests.List()->count();
      shown = requests.List()->item(0)->text();
      requests.FelveszBtn()->click();
      listed = listed * 10 + requests.List()->count();
      return int(QDialog::Accepted);
    };
    roster.KerelmekBtn()->click();
    QCOMPARE(listed, 10);
    QVERIFY2(shown.startsWith(QStringLiteral("9.A: Vas Ida, VI")),
             qPrintable(shown));
    QVERIFY(station.prompter.shown().empty());
    // The new student goes to the top of her class. The unsaved appended line "Kov Ede, KE" is
    // saved with it, at the end of the list's last class.
    QCOMPARE(ReadFile(station.layout().class_list_file),
             Cp("-9.A-\r\nVas Ida, VI\r\nKiss Anna, KA\r\nNagy Béla, NB\r\n"
                "\r\n-10.C-\r\nTóth Ede, TE\r\nKov Ede, KE\r\n"));
    QVERIFY(roster.Memo1()->toPlainText().contains(QStringLiteral("Vas Ida")));
    QVERIFY(!roster.Button3()->isEnabled());
    QVERIFY(!roster.KerelmekBtn()->isVisibleTo(&roster));
    // Taking the request over removes its file from the request folder.
    QVERIFY(fs::is_empty(NativePath(place.folder)));
    // Outside a lab the teacher's take-over makes the student's folder too.
    QVERIFY(
        fs::is_directory(NativePath(station.Data() + "DOLGOZAT/9.A/VasIda")));
  }

  void FoldersCreatedAsTheListAsksWithSafeNames() {
    Station station;
    TNevsorForm roster(station.prompter, station.layout(), false);
    // A missing list file opens as an empty editor, with no message.
    QCOMPARE(roster.Memo1()->toPlainText(), QString());  // no list yet
    roster.Memo1()->setPlainText(QString::fromUtf8(
        "-9.A-\nKov\u00e1cs P\u00e9ter, KP\nRossz\n-../..-\n../../x, PP\n"));
    // 9.A already has a folder, so the run does not ask about it.
    fs::create_directories(NativePath(station.Data() + "DOLGOZAT/9.A"));
    // Class ".._.." (asked: Yes), then the students: Kovács (Yes), the
    // faulty line, "../../x" (No).
    station.prompter.Queue(Answer::kYes);
    station.prompter.Queue(Answer::kYes);
    station.prompter.Queue(Answer::kOk);
    station.prompter.Queue(Answer::kNo);
    roster.Button1Click();
    const std::string work = station.Data() + "DOLGOZAT/";
    // Class folders are asked about first, then each student line in list order. Faulty lines are
    // reported as they come. Folder names replace slashes with underscores and keep up to four
    // letters of each name part: "Kovács Péter" becomes KováPéte, and "../../x" becomes .._.._x.
    QCOMPARE(
        station.Texts(),
        (std::vector<std::string>{
            Cp("Osztálymappa létesítése (../..):\r\n\r\n      ") + work +
                ".._..\r\n",
            Cp("Tanulói mappa létesítése (Kovács Péter):\r\n\r\n      ") +
                work + Cp("9.A/KováPéte/\r\n"),
            Cp("Hibás, rövid sor:\r\nRossz\r\n"),
            Cp("Tanulói mappa létesítése (../../x):\r\n\r\n      ") + work +
                ".._../.._.._x/\r\n",
            Cp("A létesített tanulói mappákhoz a rendszergazdának teljes "
               "jogú\r\nhozzáférést (írás-olvasás) kell a  biztosítania!")}));
    // Folder creation is asked as a Yes/No question. The closing note about access rights comes
    // only after at least one folder was made.
    QCOMPARE(station.prompter.shown()[0].buttons, MessageButtons::kYesNo);
    QCOMPARE(station.prompter.shown().back().kind, MessageKind::kInformation);
    QVERIFY(fs::is_directory(NativePath(work + Cp("9.A/KováPéte"))));
    QVERIFY(fs::is_directory(NativePath(work + ".._..")));
    QVERIFY(!fs::exists(NativePath(work + ".._../.._.._x")));
    // Nothing left the work folder.
    QVERIFY(!fs::exists(NativePath(station.Root() + "x")));
    QVERIFY(!fs::exists(NativePath(station.Data() + "x")));

    // Everything there: nothing is asked, and no note.
    station.prompter.Clear();
    // With every folder already present the command neither asks anything nor shows the closing
    // note.
    roster.Memo1()->setPlainText(
        QString::fromUtf8("-9.A-\nKov\u00e1cs P\u00e9ter, KP\n"));
    roster.Button1Click();
    QVERIFY(station.Texts().empty());
  }

  void AFolderThatCannotBeMadeIsReportedAndTheLoopGoesOn() {
    Station station;
    // A plain file named like the class blocks creation of that class folder and of everything
    // under it.
    WriteFile(station.Data() + "DOLGOZAT/blocked", "");
    TNevsorForm roster(station.prompter, station.layout(), false);
    roster.Memo1()->setPlainText(
        QStringLiteral("-blocked-\nKis Anna, KA\n-9.A-\nNagy Eva, NE\n"));
    // The class "blocked" (a file is in the way), "9.A", Kis Anna under
    // "blocked", Nagy Eva: every question answered Yes.
    for (Answer answer : {Answer::kYes, Answer::kOk, Answer::kYes, Answer::kYes,
                          Answer::kOk, Answer::kYes}) {
      station.prompter.Queue(answer);
    }
    roster.Button1Click();
    const std::string work = station.Data() + "DOLGOZAT/";
    const std::vector<std::string> texts = station.Texts();
    QCOMPARE(texts.size(), size_t(7));
    QCOMPARE(texts[1],
             Cp("Nincs jogosultásága az alábbi mappa létesítéséhez\r\n      ") +
                 work + "blocked\r\n");
    QCOMPARE(station.prompter.shown()[1].kind, MessageKind::kWarning);
    QCOMPARE(texts[3],
             Cp("Tanulói mappa létesítése (Kis Anna):\r\n\r\n      ") + work +
                 "blocked/KisAnna/\r\n");
    QCOMPARE(texts[4],
             Cp("Nincs jogosultásága az alábbi mappa létesítéséhez\r\n      ") +
                 work + "blocked/KisAnna/\r\n");
    // The failure under "blocked" does not stop the loop; the later student folder is still made.
    QVERIFY(fs::is_directory(NativePath(work + "9.A/NagyEva")));
    QCOMPARE(station.prompter.shown().back().kind, MessageKind::kInformation);
  }

  void AnUnreadableRosterIsNeverRewritten() {
    Station station;
    // A folder where the list should be: it exists but cannot be read.
    fs::create_directories(NativePath(station.layout().class_list_file));
    TNevsorForm roster(station.prompter, station.layout(), false);
    QVERIFY(!roster.editable());
    // The error is checked after the window is shown and exposed, and exactly one message has
    // appeared by then.
    roster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&roster));
    QCOMPARE(station.prompter.shown().size(), size_t(1));
    QCOMPARE(station.prompter.shown()[0].kind, MessageKind::kError);
    QVERIFY(
        station.Texts()[0].rfind(
            Cp("\r\nA névsor nem olvasható, ezért nem szerkeszthető:\r\n\r\n") +
                station.layout().class_list_file,
            0) == 0);
    // The system's reason follows in Hungarian.
    const std::string shown = Cp1250ToUtf8(station.Texts()[0]);
    QVERIFY2(shown.ends_with("\r\nA fájl nem olvasható végig: " +
                             Cp1250ToUtf8(station.layout().class_list_file) +
                             " (ez mappa, nem fájl)"),
             shown.c_str());
    // The system's reason must reach the user in Hungarian, with no English words left in it.
    QVERIFY2(test::EnglishWordsIn(shown).empty(), shown.c_str());
    QVERIFY(roster.Memo1()->isReadOnly());
    QVERIFY(!roster.Button3()->isEnabled());
    QVERIFY(!roster.Button1()->isEnabled());
    station.prompter.Clear();
    // Both commands are called directly even though their buttons are disabled. Each shows one
    // message, and neither replaces the folder with a file nor creates a class folder.
    roster.Button3Click();
    roster.Button1Click();
    QCOMPARE(station.prompter.shown().size(), size_t(2));
    QVERIFY(fs::is_directory(NativePath(station.layout().class_list_file)));
    QVERIFY(!fs::exists(NativePath(station.Data() + "DOLGOZAT/9.A")));
  }

  void ARosterThatCannotBeWrittenStopsTheCommand() {
    Station station;
    StorageLayout layout = station.layout();
    WriteFile(station.Root() + "file", "");
    // The list's parent path is a plain file, so the list can never be created there.
    layout.class_list_file = station.Root() + "file/Nevsor.txt";
    TNevsorForm roster(station.prompter, layout, false);
    roster.Memo1()->setPlainText(QStringLiteral("Ab, C\n"));
    roster.Button3Click();
    roster.Button1Click();
    // Saving and making folders both stop at the same access error, one message each.
    QCOMPARE(station.Texts(),
             (std::vector<std::string>(2, Cp("Fájl hozzáférési hiba:\r\n") +
                                              layout.class_list_file)));
    QCOMPARE(station.prompter.shown()[0].kind, MessageKind::kError);
  }

  void TwoStudentsSwitchedInTurn() {
    Station station;
    WriteFile(station.layout().class_list_file, kRoster);
    const std::string work = station.Data() + "DOLGOZAT/9.A/";
    // Anna has a day file for today. Béla has one from three days ago and an older one, so the
    // latest of his days has to be found.
    WriteFile(work + "KissAnna/0315KA.RTF", DayFile("Anna mai napja"));
    WriteFile(work + Cp("NagyBéla/0312NB.RTF"), DayFile("Bela harom napja"));
    WriteFile(work + Cp("NagyBéla/0228NB.RTF"), DayFile("Bela regi napja"));

    station.Choose("9.A", 0);
    const StorageLayout& layout = station.layout();
    // The title is the student's name, three spaces, then the class.
    QCOMPARE(station.form.windowTitle(), QStringLiteral("Kiss Anna   9.A"));
    QCOMPARE(station.form.state().startup.identity.monogram, std::string("KA"));
    QCOMPARE(layout.student_folder, work + "KissAnna/");
    // The student's own working copy lives under the temp folder, one level each for class and
    // student. The shared day file stays in the student's folder on the data root.
    QCOMPARE(layout.user_work_folder,
             station.Root() + "tmp/Billora/9.A/KissAnna/");
    QCOMPARE(layout.shared_daily_file, work + "KissAnna/0315KA.RTF");
    QCOMPARE(layout.daily_file, layout.user_work_folder + "0315KA.RTF");
    QVERIFY(fs::is_directory(NativePath(layout.user_work_folder)));
    // The evaluation appends to this student's files.
    QCOMPARE(station.form.evaluation().environment().layout.shared_daily_file,
             layout.shared_daily_file);
    QCOMPARE(station.form.evaluation().environment().identity.monogram,
             std::string("KA"));
    QCOMPARE(station.form.documents().environment().daily_file,
             layout.daily_file);
    QVERIFY(station.form.EditorP()->toPlainText().contains(
        QStringLiteral("Anna mai napja")));
    QVERIFY(station.form.Editor()->toPlainText().contains(
        QStringLiteral("Anna mai napja")));
    QVERIFY(station.form.ActionNamed(QStringLiteral("MaiMunka"))->isEnabled());
    QCOMPARE(station.form.PanelText(2), std::string("Mai munka"));
    QVERIFY(station.Texts().empty());
    // The quick switch menu lists the class change entry and every student of the chosen class.
    QCOMPARE(station.PopupCaptions(),
             (QStringList{QString::fromUtf8("OSZTÁLYVÁLTÁS"),
                          QStringLiteral("Kiss Anna"),
                          QString::fromUtf8("Nagy Béla")}));

    // Nagy Béla worked 3 days ago: that day is shown, with its date.
    station.prompter.Clear();
    // Item 2 is Nagy Béla. He has no file for today, so an information message names the path
    // looked for, then a warning gives the date of his latest work, the newer of his two files.
    station.form.popups().PopupMenu3()->actions()[2]->trigger();
    QCOMPARE(station.form.windowTitle(), QString::fromUtf8("Nagy Béla   9.A"));
    QCOMPARE(layout.shared_daily_file, work + Cp("NagyBéla/0315NB.RTF"));
    QCOMPARE(station.Texts(),
             (std::vector<std::string>{
                 Cp("\r\nNagy Béla ma még valószínűleg nem dolgozott.\r\n\r\n"
                    "Az alábbi fájl nem található:\r\n\r\n") +
                     layout.shared_daily_file + "\r\n",
                 Cp("\r\nNagy Béla legutóbbi munkájának dátuma: 03.12.\r\n")}));
    QCOMPARE(station.prompter.shown()[0].kind, MessageKind::kInformation);
    QCOMPARE(station.prompter.shown()[1].kind, MessageKind::kWarning);
    QVERIFY(station.form.EditorP()->toPlainText().contains(
        QStringLiteral("Bela harom napja")));
    QVERIFY(station.form.ActionNamed(QStringLiteral("MaiMunka"))->isEnabled());
    QCOMPARE(station.form.PanelText(2), std::string("Mai munka"));

    // And back to Kiss Anna by the quick switch: her own day again.
    station.prompter.Clear();
    // Back to Anna with no message, and the day list was not opened for either student.
    station.form.popups().PopupMenu3()->actions()[1]->trigger();
    QCOMPARE(layout.shared_daily_file, work + "KissAnna/0315KA.RTF");
    QVERIFY(station.form.EditorP()->toPlainText().contains(
        QStringLiteral("Anna mai napja")));
    QVERIFY(station.Texts().empty());
    QCOMPARE(station.day_lists, 0);
  }

  void NoRecentWorkOpensTheEarlierDays() {
    Station station;
    WriteFile(station.layout().class_list_file, kRoster);
    const std::string work = station.Data() + "DOLGOZAT/";
    WriteFile(work + "9.A/KissAnna/0315KA.RTF", DayFile("Anna mai napja"));
    // The only day on record is older than the window in which the latest day is shown directly.
    WriteFile(work + Cp("10.C/TóthEde/0229TE.RTF"),
              DayFile("Ede regi napja"));  // 15 days
    station.Choose("9.A", 0);
    station.prompter.Clear();
    station.Choose("10.C", 0);
    QCOMPARE(station.form.windowTitle(), QString::fromUtf8("Tóth Ede   10.C"));
    // One message, then the list of earlier days opens once; the hook rejects it.
    QCOMPARE(station.Texts().size(), size_t(1));
    QCOMPARE(station.day_lists, 1);
    // The earlier student's day does not stay on show.
    QCOMPARE(station.form.EditorP()->toPlainText(), QString());
    QCOMPARE(station.form.Editor()->toPlainText(), QString());
    QVERIFY(!station.form.ActionNamed(QStringLiteral("MaiMunka"))->isEnabled());
    // Only the class change entry and Tóth Ede, the one student in 10.C.
    QCOMPARE(station.PopupCaptions().size(), 2);
  }

  void ADayFileChangedInWordIsShownWithAWarning() {
    Station station;
    WriteFile(station.layout().class_list_file, kRoster);
    const std::string path =
        station.Data() + Cp("DOLGOZAT/10.C/TóthEde/0315TE.RTF");
    // Written with the unmarked header, which the program reports as edited in Word while still
    // showing the text.
    WriteFile(path, DayFile("Ede szerkesztett napja", false));
    station.Choose("10.C", 0);
    QCOMPARE(station.Texts(),
             (std::vector<std::string>{
                 Cp("Az alábbi fájl Wordben módosítva:\r\n\r\n") + path}));
    QVERIFY(station.form.EditorP()->toPlainText().contains(
        QStringLiteral("Ede szerkesztett")));
  }

  void AStudentWithSlashesAndDotsStaysInTheWorkFolder() {
    Station station;
    WriteFile(station.layout().class_list_file,
              "-../9/A-\r\n../.., AB\r\nKiss Anna, KA\r\nKiss Anna, KA\r\n");
    station.Choose("../9/A", 0);
    const StorageLayout& layout = station.layout();
    // Slashes in both the class and the student name become underscores, so the folder stays
    // inside DOLGOZAT. The day file still takes the monogram AB.
    QCOMPARE(layout.student_folder, station.Data() + "DOLGOZAT/.._9_A/.._../");
    QCOMPARE(layout.shared_daily_file, layout.student_folder + "0315AB.RTF");
    QVERIFY(fs::is_directory(NativePath(layout.student_folder)));
    // The title keeps the names exactly as written in the list.
    QCOMPARE(station.form.windowTitle(), QStringLiteral("../..   ../9/A"));
    // The same name twice: the first one is switched to.
    station.form.popups().PopupMenu3()->actions()[2]->trigger();
    QCOMPARE(layout.student_folder,
             station.Data() + "DOLGOZAT/.._9_A/KissAnna/");
  }

  void TheStudentButtonAndTheClassChange() {
    Station station;
    WriteFile(station.layout().class_list_file, kRoster);
    int choices = 0;
    // The hook returns an int, while a failing QCOMPARE executes a bare return. So each group of
    // checks sits in an immediately called void lambda.
    station.Switch().hooks().run_choice = [&choices](TTanuloForm& choice) {
      ++choices;
      // The anonymous class is not preselected: the first class is.
      if (choices == 1) {
        [&] {
          // 10.C comes up although 9.A is first in the file, and its only student's monogram is
          // shown with it.
          QCOMPARE(choice.OsztCBox()->currentText(), QStringLiteral("10.C"));
          QCOMPARE(choice.MNCBox()->currentText(), QStringLiteral("TE"));
          choice.UsersCBox()->setCurrentIndex(0);
        }();
        return int(QDialog::Accepted);
      }
      [&] {
        // On later runs the class of the current student, Tóth Ede, is preselected. Rejecting the
        // dialog leaves him chosen.
        QCOMPARE(choice.OsztCBox()->currentText(), QStringLiteral("10.C"));
      }();
      return int(QDialog::Rejected);
    };
    // PopupMenu3 with only its first item runs the choice.
    station.Switch().PopClick(QString::fromUtf8("Valaki"));
    QCOMPARE(choices, 1);
    QCOMPARE(station.form.state().startup.identity.student_name,
             Cp("Tóth Ede"));
    // The toolbar button and the menu's first item each open the choice dialog once more.
    station.form.findChild<QAction*>(QStringLiteral("ToolButton8"))->trigger();
    QCOMPARE(choices, 2);
    station.form.popups().PopupMenu3()->actions()[0]->trigger();
    QCOMPARE(choices, 3);
    QCOMPARE(station.form.state().startup.identity.student_name,
             Cp("Tóth Ede"));
    // A caption not among the names: nothing happens.
    station.Switch().PopClick(QStringLiteral("Senki"));
    QCOMPARE(choices, 3);

    // Outside teacher mode neither command does anything.
    station.form.state().teacher_mode = false;
    station.form.ActionNamed(QStringLiteral("TanuloSelect"))->trigger();
    QCOMPARE(choices, 3);
  }

  void TheChoiceListsTheClassesAndFollowsTheStudent() {
    QTemporaryDir dir;
    const std::string path = FromQString(dir.path()) + "/Nevsor.txt";
    WriteFile(path, kRoster);
    // Built directly from the list path and the current class, which decides the preselected
    // class.
    TTanuloForm choice(path, "9.A");
    QCOMPARE(choice.windowTitle(), QString::fromUtf8("Tanuló kiválasztása"));
    QCOMPARE(choice.OsztCBox()->count(), 2);
    QCOMPARE(choice.OsztCBox()->currentText(), QStringLiteral("9.A"));
    // Picking the second 9.A student moves the monogram box to NB. The monogram box only follows
    // the student and cannot be edited.
    choice.UsersCBox()->setCurrentIndex(1);
    QCOMPARE(choice.MNCBox()->currentText(), QStringLiteral("NB"));
    QCOMPARE(choice.ChosenStudent().name, Cp("Nagy Béla"));
    QVERIFY(!choice.MNCBox()->isEnabled());
    // A missing list gives no classes, and OK stays disabled so nothing can be accepted.
    TTanuloForm empty(FromQString(dir.path()) + "/none.txt", "Noname");
    QCOMPARE(empty.OsztCBox()->count(), 0);
    QVERIFY(!empty.OkButton()->isEnabled());
  }
};

}  // namespace billora

// Runs every private slot of the test class as a test case.
QTEST_MAIN(billora::StudentSwitchTest)
#include "student_switch_test.moc"
