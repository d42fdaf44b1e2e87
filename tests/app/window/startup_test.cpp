#include "app/window/startup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <clocale>
#include <fstream>
#include <memory>

#include "app/measures/evaluation_command.h"
#include "app/shell/document_commands.h"
#include "app/shell/password_form.h"
#include "app/shell/users_form.h"
#include "engine/online/contestant_sign_in_texts.h"
#include "engine/records/roster_requests.h"
#include "engine/records/work_marker.h"
#include "engine/shell/config_files.h"
#include "engine/shell/password_hash.h"
#include "engine/shell/rtf_writer.h"
#include "engine/shell/shell_messages.h"
#include "engine/shell/startup_rules.h"
#include "engine/shell/station_setup.h"
#include "engine/shell/styled_document.h"
#include "engine/text/lines.h"
#include "tests/app/window/startup_support.h"

namespace billora {

using startup_test::Cp;
using startup_test::Machine;
using startup_test::WriteFile;

namespace {

// "BQSETUP.DAT" of a classroom station with the teacher password "titok".
// `cost` replaces the hash's "m=…,t=…,p=…" when given.
void MakeClassroomStation(const Machine& machine,
                          const std::string& cost = {}) {
  StationSetup station{true, SaltedPasswordHash("titok")};
  if (!cost.empty()) {
    std::string& hash = station.teacher_password_hash;
    const std::size_t start = hash.find("$m=") + 1;
    hash.replace(start, hash.find('$', start) - start, cost);
  }
  const std::string content = JoinCrLf(WithStationSetup({}, station)) + "\r\n";
  WriteFile(machine.Program() + kSetupFileName, content);
}

// The identification a student fills in and accepts; its result.
int Identify(TUsersForm& users, const char* class_name, const char* name,
             const char* monogram) {
  users.OsztCBox()->setCurrentText(QString::fromUtf8(class_name));
  users.UsersCBox()->setCurrentText(QString::fromUtf8(name));
  users.MNCBox()->setCurrentText(QString::fromUtf8(monogram));
  users.OkClick();
  return users.result();
}

// The folders of a station whose class list is "Nevsor.txt", for the
// identification dialog alone.
StorageLayout ClassListLayout(const Machine& machine) {
  StorageLayout layout;
  layout.data_root = machine.Program();
  layout.class_list_file = machine.Program() + "Nevsor.txt";
  return layout;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void ReachesTheReadyState() {
    Machine machine;
    QVERIFY(machine.Start());
    TMainForm& form = *machine.form;
    const StartupValues& values = form.state().startup;
    QCOMPARE(values.editor_font_size, 15);
    QCOMPARE(form.Editor()->currentFont().pointSize(), 15);
    QCOMPARE(values.layout.data_root, machine.Program());
    QCOMPARE(values.layout.temp_folder, machine.Temp());
    QCOMPARE(values.system_name, std::string("Rendszer: Debian GNU/Linux 12"));
    QCOMPARE(values.default_printer_name, std::string(kNoPrinterName));
    QVERIFY(form.state().online_mode);
    QVERIFY(!form.state().teacher_mode);
    QCOMPARE(form.PanelText(3), std::string(kAccessOkStatus));
    QCOMPARE(form.state().title_name, Cp("Névtelen"));
    // Without the identification the monogram comes from the login.
    QCOMPARE(values.identity.monogram, std::string("kissanna"));
    // The commands work in the folders start-up chose.
    QCOMPARE(form.evaluation().environment().layout.work_file,
             values.layout.work_file);
    QVERIFY(!values.layout.work_file.empty());
    QCOMPARE(form.documents().environment().temp_folder, machine.Temp());
    QCOMPARE(form.documents().environment().daily_file,
             values.layout.daily_file);
    QVERIFY(values.layout.daily_file.find("1213kissanna.RTF") !=
            std::string::npos);
    QCOMPARE(values.layout.export_file,
             machine.Program() + "EXPORT/2026. 12. 13_E.TXT");
    QVERIFY(!form.ActionNamed(QStringLiteral("WordItem"))->isEnabled());
    QVERIFY(!form.ActionNamed(QStringLiteral("JavtsMenuItem"))->isEnabled());
    QVERIFY(!form.ActionNamed(QStringLiteral("NevsorItem"))->isEnabled());
    QVERIFY(!form.ActionNamed(QStringLiteral("MaiMunka"))->isEnabled());
    QVERIFY(machine.consent_ok_enabled);
    QVERIFY(form.windowState() & Qt::WindowMaximized);
    QCOMPARE(form.geometry(), QRect(0, 0, 1024, 768));
    // The font box names the face the editor is drawn in.
    QCOMPARE(
        form.findChild<QComboBox*>(QStringLiteral("FontName"))->currentText(),
        QFontInfo(form.Editor()->currentFont()).family());
    // A machine as it should be asks nothing.
    QCOMPARE(int(machine.prompter.shown().size()), 0);
  }

  void ChoosesTheFontSizeByTheScreen_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("size");
    QTest::newRow("1024 at 96") << 1024 << 96 << 15;
    QTest::newRow("1024 at 120") << 1024 << 120 << 13;
    QTest::newRow("800") << 800 << 96 << 12;
  }
  void ChoosesTheFontSizeByTheScreen() {
    QFETCH(int, width);
    QFETCH(int, dpi);
    QFETCH(int, size);
    Machine machine;
    machine.width = width;
    machine.dpi = dpi;
    QVERIFY(machine.Start());
    QCOMPARE(machine.form->state().startup.editor_font_size, size);
  }

  void ScreenChecks_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("advice");
    QTest::addColumn<bool>("ends");
    QTest::newRow("4-bit colours") << 1024 << 4 << "depth" << true;
    QTest::newRow("7-bit colours") << 1024 << 7 << "depth" << true;
    QTest::newRow("8-bit colours") << 1024 << 8 << "depth" << false;
    QTest::newRow("15-bit colours") << 1024 << 15 << "resolution" << false;
    QTest::newRow("640 wide") << 640 << 32 << "resolution" << true;
  }
  void ScreenChecks() {
    QFETCH(int, width);
    QFETCH(int, depth);
    QFETCH(QString, advice);
    QFETCH(bool, ends);
    Machine machine;
    machine.width = width;
    machine.depth = depth;
    QCOMPARE(machine.Start(), !ends);
    QCOMPARE(machine.startup->ended(), ends);
    const auto& shown = machine.prompter.shown();
    // The advice, then the advice to leave, then for a screen too poor the end.
    QVERIFY(shown.size() >= 2);
    QCOMPARE(shown[0].text,
             std::string(advice == "depth" ? kColourDepthAdviceText
                                           : kResolutionAdviceText));
    QCOMPARE(shown[1].text, std::string(kLeaveAndSetUpText));
    QCOMPARE(machine.Shown(kScreenBelowMinimumText), ends);
  }

  void WarnsAboutTheMachine() {
    Machine machine;
    machine.word_present = false;
    machine.dpi = 72;
    machine.language = QStringLiteral("American English");
    machine.fonts = {QStringLiteral("DejaVu Sans Mono")};
    QVERIFY(machine.Start());
    QVERIFY(machine.Shown(kNoWordProcessorText));
    QVERIFY(machine.Shown(kDpiAdviceText));
    QVERIFY(machine.Shown(LanguageError("American English").text));
    QVERIFY(machine.Shown(kNoEditorFontText));
    // The warning names the word processor of this program.
    QVERIFY(std::string(kNoWordProcessorText).find("LibreOffice") !=
            std::string::npos);
    // An online station takes its texts from the download.
    QVERIFY(!machine.form->ActionNamed(QStringLiteral("KijelMenuItem"))
                 ->isEnabled());
    QVERIFY(!machine.form->ActionNamed(QStringLiteral("BetoltMenuItem"))
                 ->isEnabled());
  }

  void TheEditorFontMayBeItsMetricTwin_data() {
    QTest::addColumn<QStringList>("fonts");
    QTest::addColumn<QString>("stand_in");
    QTest::addColumn<bool>("warned");
    QTest::newRow("Courier New installed")
        << QStringList{QStringLiteral("Courier New")} << QString() << false;
    QTest::newRow("Liberation Mono drawn for it")
        << QStringList{QStringLiteral("Liberation Mono")}
        << QStringLiteral("Liberation Mono") << false;
    QTest::newRow("another monospace face")
        << QStringList{QStringLiteral("DejaVu Sans Mono")}
        << QStringLiteral("DejaVu Sans Mono") << true;
  }
  void TheEditorFontMayBeItsMetricTwin() {
    QFETCH(QStringList, fonts);
    QFETCH(QString, stand_in);
    QFETCH(bool, warned);
    Machine machine;
    machine.fonts = fonts;
    machine.stand_in_font = stand_in;
    QVERIFY(machine.Start());
    QCOMPARE(machine.Shown(kNoEditorFontText), warned);
  }

  void KeyboardLayout_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("switches");
    QTest::newRow("Hungarian") << "hu" << false << false << 0;
    QTest::newRow("US, No keeps it") << "us" << true << false << 0;
    QTest::newRow("US, Yes switches") << "us" << true << true << 1;
    QTest::newRow("unreadable") << "" << false << false << 0;
  }
  void KeyboardLayout() {
    QFETCH(QString, layout);
    QFETCH(bool, asked);
    QFETCH(bool, yes);
    QFETCH(int, switches);
    Machine machine;
    machine.layout = layout;
    machine.prompter.Queue(yes ? Answer::kYes : Answer::kNo);
    QVERIFY(machine.Start());
    QCOMPARE(machine.Shown(KeyboardLayoutQuestion("English (United States)")),
             asked);
    QCOMPARE(machine.layout_switches, switches);
  }

  void EndsWithoutConsent() {
    Machine machine;
    machine.consent = false;
    QVERIFY(!machine.Start());
    QVERIFY(machine.startup->ended());
    QVERIFY(!machine.consent_ok_enabled);
    QCOMPARE(machine.prompter.shown().back().text, std::string(kNoConsentText));
    QCOMPARE(machine.prompter.shown().back().kind, MessageKind::kError);
  }

  // The register of a day has the name a Hungarian system gives it, under
  // any locale of the system, of Qt or of the C library: a teacher is never
  // offered last year's register as today's.
  void RegisterNameFollowsTheDayUnderAnyLocale_data() {
    QTest::addColumn<QString>("locale");
    for (const char* name : {"C", "en_US", "de_DE", "hu_HU"}) {
      QTest::addRow("%s", name) << QString::fromLatin1(name);
    }
  }

  void RegisterNameFollowsTheDayUnderAnyLocale() {
    QFETCH(QString, locale);
    const QLocale qt_before;
    const std::string c_before = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale(locale));
    // Where the machine has no such C locale the call changes nothing.
    std::setlocale(LC_ALL, (locale + QStringLiteral(".UTF-8")).toLatin1());
    const struct {
      QDate day;
      const char* name;
    } days[] = {{QDate(2026, 12, 13), "/d/EXPORT/2026. 12. 13_E.TXT"},
                {QDate(2027, 12, 13), "/d/EXPORT/2027. 12. 13_E.TXT"},
                {QDate(2031, 1, 5), "/d/EXPORT/2031. 01. 05_E.TXT"}};
    for (const auto& day : days) {
      QCOMPARE(ExportFilePath("/d/", StorageDateOf(day.day)),
               std::string(day.name));
    }
    // Today as the real program takes it, whatever the system's locale.
    const QDate first = QDate::currentDate();
    const StorageDate today = RealStartupOptions("/p/").today;
    const QDate last = QDate::currentDate();
    const QDate taken(today.year, today.month, today.day);
    QVERIFY(taken == first || taken == last);
    QCOMPARE(ExportFilePath("/d/", today),
             FromQString(taken.toString(QStringLiteral("'/d/EXPORT/'yyyy. MM. "
                                                       "dd'_E.TXT'"))));
    std::setlocale(LC_ALL, c_before.c_str());
    QLocale::setDefault(qt_before);
  }

  void ReportsADateFormatWithoutDots() {
    Machine machine;
    machine.date_time = QStringLiteral("13/12/2026 03:00:00");
    QVERIFY(machine.Start());
    QVERIFY(machine.Shown(kBadDateFormatText));
    QCOMPARE(machine.form->state().irregularity_marks, std::string("D"));
  }

  void ASecondCopyEnds() {
    Machine first;
    QVERIFY(first.Start());
    Machine second(first.Root());
    QVERIFY(!second.Start());
    QVERIFY(second.Shown(kSecondCopyText));
    // The first copy's work is left alone; once it is gone a new copy runs.
    first.form.reset();
    Machine third(first.Root());
    QVERIFY(third.Start());
  }

  void StartsInUnusableFolders() {
    Machine machine;
    // The program folder cannot be written (it lies under a file) and "tmp"
    // names a folder that does not exist and cannot be made.
    WriteFile(machine.Root() + "blocked", "x");
    machine.options.storage.program_folder =
        machine.Root() + "blocked/program/";
    machine.options.storage.tmp = machine.Root() + "blocked/tmp";
    QVERIFY(machine.Start());
    const StartupValues& values = machine.form->state().startup;
    // Both fall back to the user's own data folder.
    const std::string own = machine.Root() + "home/.local/share/billora/";
    QCOMPARE(values.layout.temp_folder, own);
    QCOMPARE(values.layout.data_root, own);
    QVERIFY(
        machine.Shown(FolderAccessError(machine.Root() + "blocked/tmp/").text));
    QVERIFY(std::filesystem::is_directory(own + "DOLGOZAT"));
  }

  void LoadsTodaysResults() {
    Machine machine;
    StyledDocument results =
        DocumentFromText(Cp("Leütésszám: 1200"), CharFormat{});
    std::string bytes = WriteRtf(results);
    QVERIFY(MarkWorkBytes(bytes));
    // Today's file in the user's work folder, not yet in the student folder.
    Machine probe(machine.Root());
    QVERIFY(probe.Start());
    const std::string daily = probe.form->state().startup.layout.daily_file;
    const std::string shared =
        probe.form->state().startup.layout.shared_daily_file;
    probe.form.reset();
    WriteFile(daily, bytes);
    QVERIFY(machine.Start());
    QVERIFY(machine.form->EditorP()->toPlainText().contains(
        QString::fromUtf8("Leütésszám: 1200")));
    QVERIFY(machine.form->ActionNamed(QStringLiteral("MaiMunka"))->isEnabled());
    QCOMPARE(ReadText(shared), bytes);
  }

  // The last evaluation's copy to the student folder failed (the folder
  // was read-only): the work is shown at the next start, not only after
  // the next evaluation, and the student folder gets it now.
  void AWorkTheStudentFolderMissedIsShownAndCopied() {
    Machine machine;
    const auto marked = [](const char* utf8) {
      std::string bytes = WriteRtf(DocumentFromText(Cp(utf8), CharFormat{}));
      MarkWorkBytes(bytes);
      return bytes;
    };
    const std::string morning = marked("Reggeli munka");
    const std::string both = marked("Reggeli munka\r\nDélutáni munka");
    Machine probe(machine.Root());
    QVERIFY(probe.Start());
    const std::string daily = probe.form->state().startup.layout.daily_file;
    const std::string shared =
        probe.form->state().startup.layout.shared_daily_file;
    probe.form.reset();
    WriteFile(shared, morning);
    WriteFile(daily, both);
    QVERIFY(machine.Start());
    QVERIFY(machine.form->EditorP()->toPlainText().contains(
        QString::fromUtf8("Délutáni munka")));
    QCOMPARE(ReadText(shared), both);
  }

  void StudentSettingsReachTheProgram() {
    Machine machine;
    // TANULO.DAT of the anonymous student: marks hidden, the built-in sound.
    Machine probe(machine.Root());
    QVERIFY(probe.Start());
    const std::string folder =
        probe.form->state().startup.layout.student_folder;
    probe.form.reset();
    WriteFile(folder + "TANULO.DAT",
              "\r\n\r\n" + Cp("Alapértelmezett") + "\r\nRejt\r\n");
    QVERIFY(machine.Start());
    const StudentSettings& settings = machine.form->state().startup.student;
    QVERIFY(!settings.show_all_marks);
    QVERIFY(!settings.plain_beep);
    QVERIFY(
        !machine.form->ActionNamed(QStringLiteral("MutatItem"))->isChecked());
  }

  void ClassroomStartIdentifiesTheStudent() {
    Machine machine;
    MakeClassroomStation(machine);
    WriteFile(machine.Program() + "Nevsor.txt", "-9.A-\r\nKis Anna, KA\r\n");
    machine.options.run_users = [](TUsersForm& users) {
      return Identify(users, "9.A", "Új Elek", "UE");
    };
    QVERIFY(machine.Start());
    const ProgramState& state = machine.form->state();
    QVERIFY(!state.online_mode);
    QVERIFY(!state.teacher_mode);
    QCOMPARE(state.startup.identity.monogram, std::string("UE"));
    QCOMPARE(state.title_name, Cp("Új Elek   9.A"));
    QCOMPARE(machine.form->windowTitle(), QString::fromUtf8("Új Elek   9.A"));
    QCOMPARE(ReadText(machine.Program() + "Nevsor.txt"),
             "-9.A-\r\n" + Cp("Új Elek") + ", UE\r\nKis Anna, KA\r\n");
    QVERIFY(state.startup.layout.daily_file.find("1213UE.RTF") !=
            std::string::npos);
    // The classroom chooses its etalons and works itself.
    QVERIFY(machine.form->ActionNamed(QStringLiteral("KijelMenuItem"))
                ->isEnabled());
    QVERIFY(machine.form->ActionNamed(QStringLiteral("BetoltMenuItem"))
                ->isEnabled());
  }

  // Another station added its student while this dialog stood open with
  // the list it had read: both lines are kept.
  void ClassroomIdentificationKeepsALineAddedMeanwhile() {
    Machine machine;
    MakeClassroomStation(machine);
    const std::string list = machine.Program() + "Nevsor.txt";
    WriteFile(list, "-9.A-\r\nKis Anna, KA\r\n");
    machine.options.run_users = [&list](TUsersForm& users) {
      WriteFile(list, "-9.A-\r\nNagy B\xE9la, NB\r\nKis Anna, KA\r\n");
      return Identify(users, "9.A", "Új Elek", "UE");
    };
    QVERIFY(machine.Start());
    QCOMPARE(ReadText(list), "-9.A-\r\n" + Cp("Új Elek") +
                                 ", UE\r\nNagy B\xE9la, NB\r\nKis Anna, "
                                 "KA\r\n");
  }

  // Two classmates whose names give one folder name each write into a
  // folder of their own.
  void ClassmatesSharingAFolderNameGetFoldersOfTheirOwn() {
    for (const char* name : {"Kiss Anna", "Kiss Annam\xE1ria"}) {
      Machine machine;
      MakeClassroomStation(machine);
      WriteFile(machine.Program() + "Nevsor.txt",
                "-9.A-\r\nKiss Anna, KA\r\nKiss Annam\xE1ria, KAM\r\n");
      machine.options.run_users = [name](TUsersForm& users) {
        users.UsersCBox()->setCurrentText(ToQString(name));
        users.OkClick();
        return users.result();
      };
      QVERIFY(machine.Start());
      const std::string folder =
          machine.form->state().startup.layout.student_folder;
      const std::string expected =
          name[9] == '\0' ? "/9.A/KissAnna/" : "/9.A/KissAnn2/";
      QVERIFY2(folder.size() > expected.size() &&
                   folder.compare(folder.size() - expected.size(),
                                  expected.size(), expected) == 0,
               folder.c_str());
    }
  }

  void TeacherPassword_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("word_present");
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<bool>("no_memory");
    QTest::newRow("right") << "titok" << true << true << false;
    QTest::newRow("right, without the word processor")
        << "titok" << false << true << false;
    QTest::newRow("wrong") << "Titok" << true << false << false;
    QTest::newRow("cancelled") << "" << true << false << false;
    // A hash asking for 4 TiB, the most argon2id takes: the right password
    // cannot be checked, and must not read as wrong.
    QTest::newRow("right, its check without memory")
        << "titok" << true << false << true;
  }
  // The teacher's button first; after a wrong or cancelled password, or one
  // that could not be checked, the identification comes back and a student
  // identifies.
  void TeacherPassword() {
    QFETCH(QString, password);
    QFETCH(bool, word_present);
    QFETCH(bool, teacher);
    QFETCH(bool, no_memory);
    if (no_memory &&
        std::ifstream("/proc/sys/vm/overcommit_memory").get() == '1') {
      QSKIP("with overcommit always on, 4 TiB would be granted");
    }
    Machine machine;
    machine.word_present = word_present;
    MakeClassroomStation(machine, no_memory ? "m=4294967295,t=1,p=1" : "");
    WriteFile(machine.Program() + "Nevsor.txt", "-9.A-\r\nKis Anna, KA\r\n");
    int identifications = 0;
    machine.options.run_users = [&identifications](TUsersForm& users) {
      if (++identifications == 1) return int(TUsersForm::kTeacherResult);
      users.OkClick();
      return users.result();
    };
    int asked = 0;
    machine.options.ask_teacher_password =
        [password, &asked]() -> std::optional<std::string> {
      ++asked;
      if (password.isEmpty()) return std::nullopt;
      return FromQString(password);
    };
    QVERIFY(machine.Start());
    const ProgramState& state = machine.form->state();
    QCOMPARE(asked, 1);
    QCOMPARE(state.teacher_mode, teacher);
    QCOMPARE(identifications, teacher ? 1 : 2);
    QCOMPARE(machine.Shown("\r\nTan\xE1ri eszk\xF6zt\xE1r bekapcsolva"),
             teacher);
    QCOMPARE(machine.Shown("Hib\xE1s jelsz\xF3"),
             password == QStringLiteral("Titok"));
    QCOMPARE(machine.Shown(kNoMemoryMessage), no_memory);
    QCOMPARE(machine.form->ActionNamed(QStringLiteral("WordItem"))->isEnabled(),
             teacher);
    QCOMPARE(
        machine.form->ActionNamed(QStringLiteral("NevsorItem"))->isEnabled(),
        teacher);
    // With or without the word processor the station chooses its etalons.
    QVERIFY(machine.form->ActionNamed(QStringLiteral("KijelMenuItem"))
                ->isEnabled());
    if (teacher) {
      QVERIFY(state.correction_keys_on);
      QCOMPARE(state.startup.identity.monogram, std::string("TNR"));
      QCOMPARE(machine.form->windowTitle(), QStringLiteral(" Billora - 2.8.2"));
      QVERIFY(!machine.form->ActionNamed(QStringLiteral("EDLL"))->isEnabled());
    } else {
      // Not an anonymous start: the student who identified afterwards.
      QCOMPARE(state.startup.identity.monogram, std::string("KA"));
      QCOMPARE(state.title_name, Cp("Kis Anna   9.A"));
    }
  }

  // The password dialog itself: "*" for every character, a wrong password
  // answered and asked again after the identification.
  void ThePasswordDialogAsksAgainAfterAWrongPassword() {
    Machine machine;
    MakeClassroomStation(machine);
    machine.options.run_users = [](TUsersForm&) {
      return int(TUsersForm::kTeacherResult);
    };
    QStringList typed{QStringLiteral("rossz"), QStringLiteral("titok")};
    QList<QLineEdit::EchoMode> echoes;
    QTimer answering;
    connect(&answering, &QTimer::timeout, [&] {
      auto* dialog =
          qobject_cast<TPasswordForm*>(QApplication::activeModalWidget());
      if (dialog == nullptr || typed.isEmpty()) return;
      echoes << dialog->PasswordEdit()->echoMode();
      QTest::keyClicks(dialog->PasswordEdit(), typed.takeFirst());
      QTest::keyClick(dialog->PasswordEdit(), Qt::Key_Return);
    });
    answering.start(10);
    QVERIFY(machine.Start());
    QVERIFY(typed.isEmpty());
    QCOMPARE(echoes, (QList<QLineEdit::EchoMode>{QLineEdit::Password,
                                                 QLineEdit::Password}));
    QVERIFY(machine.Shown("Hib\xE1s jelsz\xF3"));
    QVERIFY(machine.form->state().teacher_mode);
  }

  // A class list that is there but cannot be read is never rewritten with
  // only the new student in it.
  void UsersFormKeepsAClassListItCannotRead() {
    Machine machine;
    const StorageLayout layout = ClassListLayout(machine);
    std::filesystem::create_directories(layout.class_list_file);
    TUsersForm users(machine.prompter, layout, false);
    QCOMPARE(Identify(users, "10.C", "Vas Ida", "VI"), int(QDialog::Accepted));
    QVERIFY(
        machine.Shown("\r\nA n\xE9vsor nem olvashat\xF3, ez\xE9rt nem "
                      "b\xF5v\xEDthet\xF5:\r\n\r\n" +
                      layout.class_list_file));
    QVERIFY(std::filesystem::is_directory(layout.class_list_file));
  }

  // In a lab only the teachers write the class list: a student not on it
  // leaves a request and is told so, with no access error, and goes on in a
  // folder the student can make; once on the list the request goes.
  void UsersFormInALabAsksTheTeacher() {
    Machine machine;
    StorageLayout layout;
    layout.lab = true;
    layout.data_root = machine.Program();
    layout.class_list_file = machine.Program() + "Nevsor.txt";
    const std::string list = "-9.A-\r\nKis Anna, KA\r\n";
    WriteFile(layout.class_list_file, list);
    std::filesystem::create_directories(machine.Program() + "KERELMEK");
    std::filesystem::create_directories(machine.Program() + "DOLGOZAT/9.A");
    const std::string request_file = machine.Program() + "KERELMEK/diak1.txt";
    const char* const sent =
        "\r\nA k\xE9r\xE9s\xE9t elk\xFCldt\xFCk a tan\xE1rnak: a "
        "n\xE9vsorba felv\xE9tele ut\xE1n l\xE9pjen be \xFAjra.";
    const auto identify = [&](const char* klass, const char* name,
                              const char* monogram) {
      machine.prompter.Clear();
      auto users =
          std::make_unique<TUsersForm>(machine.prompter, layout, false);
      users->SetRequester("diak1", [] {
        return RosterRequestTime{2024, 12, 13, 8, 5};
      });
      users->OsztCBox()->setCurrentText(QString::fromUtf8(klass));
      users->UsersCBox()->setCurrentText(QString::fromUtf8(name));
      users->MNCBox()->setCurrentText(QString::fromUtf8(monogram));
      users->OkClick();
      return users;
    };

    auto users = identify("9.A", "Új Elek", "UE");
    QCOMPARE(users->result(), int(QDialog::Accepted));
    QCOMPARE(ReadText(layout.class_list_file), list);
    RosterRequest request;
    request.student_class = "9.A";
    request.student_name = Cp("Új Elek");
    request.monogram = "UE";
    request.account = "diak1";
    request.time = {2024, 12, 13, 8, 5};
    QCOMPARE(ReadText(request_file), RosterRequestText(request));
    QCOMPARE(machine.prompter.shown().size(), size_t{1});
    QCOMPARE(machine.prompter.shown()[0].kind, MessageKind::kInformation);
    QCOMPARE(machine.prompter.shown()[0].text, std::string(sent));
    QCOMPARE(users->identity().student_class, std::string("9.A"));
    QCOMPARE(users->identity().student_name, Cp("Új Elek"));

    // A new class has no folder a student could make: the anonymous
    // class's instead; the request replaces the earlier one.
    users = identify("12.X", "Új Elek", "UE");
    QCOMPARE(users->result(), int(QDialog::Accepted));
    QCOMPARE(machine.prompter.shown().size(), size_t{1});
    QCOMPARE(machine.prompter.shown()[0].text, std::string(sent));
    QCOMPARE(users->identity().student_class, std::string("Noname"));
    QCOMPARE(users->identity().title_name, Cp("Új Elek   Noname"));
    request.student_class = "12.X";
    QCOMPARE(ReadText(request_file), RosterRequestText(request));
    QVERIFY(!std::filesystem::exists(machine.Program() + "DOLGOZAT/12.X"));

    // Taken over by the teacher: the student is on the list, the request
    // is withdrawn and nothing is said.
    WriteFile(layout.class_list_file, list + Cp("Új Elek") + ", UE\r\n");
    users = identify("9.A", "Új Elek", "UE");
    QCOMPARE(users->result(), int(QDialog::Accepted));
    QVERIFY(machine.prompter.shown().empty());
    QVERIFY(!std::filesystem::exists(request_file));
  }

  void UsersFormRefusesAShortMonogram() {
    Machine machine;
    const StorageLayout layout = ClassListLayout(machine);
    WriteFile(layout.class_list_file,
              "-9.B-\r\nNagy Anna, NA\r\n-9.A-\r\nKis Anna, KA\r\n");
    TUsersForm users(machine.prompter, layout, false);
    // Classes sorted; the first class and its first student preselected.
    QCOMPARE(users.OsztCBox()->itemText(0), QStringLiteral("9.A"));
    QCOMPARE(users.UsersCBox()->currentText(), QStringLiteral("Kis Anna"));
    QCOMPARE(users.MNCBox()->currentText(), QStringLiteral("KA"));
    QCOMPARE(users.Edit2()->text(), QStringLiteral("Kis Anna   9.A"));
    users.MNCBox()->setCurrentText(QStringLiteral("K"));
    users.OkClick();
    QCOMPARE(users.result(), int(QDialog::Rejected));
    QCOMPARE(machine.prompter.shown().back().text,
             std::string("\r\nA monogram 2 vagy 3 karakterb\xF5l \xE1lljon"));
    // A new class makes the student's folder and goes to the end of the list.
    QCOMPARE(Identify(users, "10.C", "Vas Ida", " VI  "),
             int(QDialog::Accepted));
    QCOMPARE(users.identity().monogram, std::string("VI"));
    QCOMPARE(ReadText(layout.class_list_file),
             std::string("-9.B-\r\nNagy Anna, NA\r\n-9.A-\r\nKis Anna, "
                         "KA\r\n-10.C-\r\nVas Ida, VI\r\n\r\n"));
    QVERIFY(std::filesystem::is_directory(machine.Program() + "DOLGOZAT"));
    bool folder_made = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             machine.Program() + "DOLGOZAT")) {
      if (entry.path().filename().string().rfind("Vas", 0) == 0)
        folder_made = true;
    }
    QVERIFY(folder_made);
  }
};

}  // namespace billora

QTEST_MAIN(billora::StartupTest)
#include "startup_test.moc"
