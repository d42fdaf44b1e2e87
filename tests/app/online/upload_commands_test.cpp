// The manual upload from the input box to the results board, against the
// real billora-server on loopback with the dialogs answered by the test,
// and the list of the upload-error logs.

#include "app/online/upload_commands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/online/b_form.h"
#include "app/online/lw_form.h"
#include "app/online/online_commands.h"
#include "app/shell/document_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/typing/writing_aids.h"
#include "engine/measures/evaluation.h"
#include "engine/online/channel_texts.h"
#include "engine/online/contestant_sign_in_texts.h"
#include "engine/online/down_check.h"
#include "engine/online/manual_upload.h"
#include "engine/online/manual_upload_texts.h"
#include "engine/online/online_evaluation_end.h"
#include "engine/online/work_package.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "tests/support/english_words.h"
#include "tests/support/memory_cap.h"
#include "tests/support/server_process.h"

namespace billora {
namespace {

std::string ReadAll(const std::string& file) {
  // Binary mode keeps the file's line ends unchanged for the conversion that follows.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Sample(const char* name) {
  // The samples are converted to CP1250 and their line ends normalized before anything is
  // evaluated.
  return NormalizeLineEnds(Utf8ToCp1250(
      ReadAll(std::string(BILLORA_TEST_DATA) + "/../../samples/" + name)));
}

// The package a practice writing of the sample text leaves behind.
std::string SamplePackage(const char* writer = "Ruzide Zeze",
                          const char* id = "GY-12345678",
                          bool competition = false) {
  // The work is evaluated against the etalon over 10 minutes, and its preliminary result goes into
  // the package, with the work text serving as both work and editor text.
  StoredEvaluationOptions options;
  options.minutes = 10;
  const Evaluation evaluation =
      EvaluateStoredWork(Sample("work.txt"), Sample("etalon.txt"), options);
  WorkPackageInput input;
  input.preliminary_result = evaluation.score.preliminary_result;
  input.work_text = Sample("work.txt");
  input.editor_text = Sample("work.txt");
  input.minutes = 10;
  input.name_line = PackageNameLine(writer, id, competition,
                                    CopyTextLanguage::kHungarian, "KOZ");
  return WorkPackageFileContent(WorkPackageLines(input));
}

}  // namespace

class UploadCommandsTest : public QObject {
  Q_OBJECT

 private:
  // Each folder path ends in a slash, so a file name can be appended directly.
  QString Folder(const char* name) const {
    return dir_.path() + QLatin1Char('/') + QLatin1String(name) +
           QLatin1Char('/');
  }

  int BoardRows(const QString& board = QStringLiteral("gyakorlas"),
                const QString& writer = QStringLiteral("Ruzide Zeze")) {
    QProcess curl;
    // With -f an HTTP error gives no output, so a missing board counts as zero rows; a row is a
    // table cell holding exactly the writer's name.
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-fsS"), base_ + "eredmenyek/" + board});
    curl.waitForFinished(10000);
    return QString::fromUtf8(curl.readAllStandardOutput())
        .count("<td>" + writer + "</td>");
  }

  // The browser takes the package it focuses; the preview is left with the
  // button it enables, or "Mégse" when it enables none.
  int Drive(QDialog& dialog) {
    dialog.show();
    if (auto* browser = qobject_cast<TLWForm*>(&dialog)) {
      ++browsed_;
      // The file name in column kFile of the focused item is recorded before the upload button is
      // pressed.
      if (QTreeWidgetItem* item = browser->ListView()->currentItem()) {
        focused_ = item->text(TLWForm::kFile);
      }
      QTest::mouseClick(browser->UploadButton(), Qt::LeftButton);
    } else if (auto* preview = qobject_cast<TBForm*>(&dialog)) {
      // Each preview adds two digits, upload then upload-again, 1 when enabled: "10" is a first
      // upload, "01" a repeat, "00" nothing allowed.
      preview_states_ << QString("%1%2")
                             .arg(preview->UploadButton()->isEnabled())
                             .arg(preview->UploadAgainButton()->isEnabled());
      QPushButton* button = preview->UploadButton()->isEnabled()
                                ? preview->UploadButton()
                            : preview->UploadAgainButton()->isEnabled()
                                ? preview->UploadAgainButton()
                                : preview->CancelButton();
      QTest::mouseClick(button, Qt::LeftButton);
    }
    // The dialog's result is handed back as exec would have returned it.
    return dialog.result();
  }

  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& shown : prompter_.shown()) texts.push_back(shown.text);
    return texts;
  }

  // One server, one main form and one command set serve the whole class; init clears only the
  // recorded traces, so the server's stored uploads carry over from one test to the next.
  QTemporaryDir dir_;
  std::unique_ptr<test::ServerProcess> server_;
  QString base_;
  ScriptedPrompter prompter_;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<UploadCommands> commands_;
  // A null answer_ makes the input box report cancellation.
  QString answer_;
  int browsed_ = 0;
  QString focused_;
  QStringList preview_states_;

 private slots:
  void initTestCase() {
    // Test mode sends the standard paths to test locations, away from the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
#if !defined(BILLORA_SERVER_BIN) || !defined(BILLORA_SAMPLE_CONTENT)
    // Without the server binary or the sample content the whole class is skipped.
    QSKIP("built without billora-server");
#else
    for (const char* sub : {"personal", "data", "work", "server"}) {
      QDir().mkpath(Folder(sub));
    }
    // The server gets its own folder in the temporary directory; base_ stays empty if it did not
    // start, and the check then prints its error output.
    server_ = test::StartFreshServer(BILLORA_SERVER_BIN, BILLORA_SAMPLE_CONTENT,
                                     Folder("server").toStdString());
    if (server_->Running()) base_ = QString::fromStdString(server_->Base());
    QVERIFY2(!base_.isEmpty(), server_->ErrorOutput().c_str());
    // The base address is exported in BILLORA_SERVER before the main form is created.
    qputenv("BILLORA_SERVER", base_.toUtf8());

    form_ = std::make_unique<TMainForm>(&prompter_);
    // The storage layout points into the temporary folders before DownCheck, which must succeed
    // against the fresh server.
    StorageLayout& layout = form_->state().startup.layout;
    layout.personal_folder = FromQString(Folder("personal"));
    layout.data_root = FromQString(Folder("data"));
    layout.work_file = FromQString(Folder("work") + "Temp.RTF");
    OnlineSession& session = form_->online().session();
    QVERIFY(DownCheck(session.channel(), session.dial(), session.endpoints(),
                      session.WorkFile(), session.online()));

    commands_ = std::make_unique<UploadCommands>(*form_, session);
    commands_->input_box = [this](
                               const QString& caption, const QString& prompt,
                               const QString& value) -> std::optional<QString> {
      // Any other caption, prompt or default gets the text "wrong box" instead of answer_, so an
      // unexpected box changes what the checks see.
      if (caption != ToQString(kManualUploadCaption) ||
          prompt != ToQString(kManualUploadPrompt) ||
          value != ToQString(kManualUploadDefault)) {
        return QStringLiteral("wrong box");
      }
      if (answer_.isNull()) return std::nullopt;
      return answer_;
    };
    // Every dialog the commands run modally is driven by Drive instead.
    commands_->exec_dialog = [this](QDialog& dialog) { return Drive(dialog); };
#endif
  }

  void cleanupTestCase() {
    // The commands go before the form they refer to, and the server is stopped last.
    commands_.reset();
    form_.reset();
    if (server_) server_->Stop();
  }

  void init() {
    // Clears only the prompter and the dialog traces; the form, the session and the server's data
    // stay.
    prompter_.Clear();
    browsed_ = 0;
    focused_.clear();
    preview_states_.clear();
  }

  void NothingHappensWithoutAName_data() {
    QTest::addColumn<QString>("answer");
    // A null QString cancels the box, and the second row returns the default unchanged; neither
    // may open the browser or show a message.
    QTest::newRow("cancelled") << QString();
    QTest::newRow("default kept") << "Név ill. azonosító";
  }
  void NothingHappensWithoutAName() {
    QFETCH(QString, answer);
    answer_ = answer;
    commands_->UploadItemClick();
    QCOMPARE(browsed_, 0);
    QVERIFY(prompter_.shown().empty());
  }

  void AWrongSizeOrATamperedPackageIsNotSent_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // Both sizes are refused; the size is given in KB, as 1 for 199 bytes and 30 for 30001.
    QTest::newRow("199 bytes") << QByteArray(199, 'x')
                               << "\r\nA feltöltendő fájl mérete: 1 KB\r\n\r\n";
    QTest::newRow("30001 bytes")
        << QByteArray(30001, 'x')
        << "\r\nA feltöltendő fájl mérete: 30 KB\r\n\r\n";
    QByteArray tampered = QByteArray::fromStdString(SamplePackage());
    // Flipping bits of one byte in the middle of a valid package must make unpacking fail, giving
    // a message that starts with kUnpackErrorPrefix instead of a size warning.
    tampered[tampered.size() / 2] = char(tampered[tampered.size() / 2] ^ 0x5A);
    QTest::newRow("tampered") << tampered << ToQString(kUnpackErrorPrefix);
  }
  void AWrongSizeOrATamperedPackageIsNotSent() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir other;
    const QString package = other.path() + "/Kis Anna-AB12CD.BIN";
    QFile file(package);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    answer_ = QStringLiteral("AB12CD");
    // No choice yet: the browser opens in the personal folder.
    const std::string personal = form_->state().startup.layout.personal_folder;
    // The personal folder points at the temporary one only for this call and is restored right
    // after it; a separate UploadCommands is used so no folder chosen in an earlier test applies.
    form_->state().startup.layout.personal_folder = FromQString(other.path());
    UploadCommands commands(*form_, form_->online().session());
    commands.input_box = commands_->input_box;
    commands.exec_dialog = commands_->exec_dialog;
    // One Yes answers the confirmation; the refusal then follows as the second message.
    prompter_.Queue(Answer::kYes);

    commands.UploadItemClick();
    form_->state().startup.layout.personal_folder = personal;

    QCOMPARE(focused_, "Kis Anna-AB12CD.BIN");
    QCOMPARE(ToQString(commands.upload_start_location()),
             QDir::cleanPath(other.path()) + "/Kis Anna-AB12CD.BIN");
    QCOMPARE(prompter_.shown().size(), 2u);
    QCOMPARE(prompter_.shown()[0].buttons, MessageButtons::kYesCancel);
    QCOMPARE(ToQString(prompter_.shown()[0].text),
             "\r\nFeltöltendő: \r\n\r\n" + QDir::cleanPath(other.path()) +
                 "/Kis Anna-AB12CD.BIN");
    QVERIFY(ToQString(prompter_.shown()[1].text).startsWith(message));
    // zlib's English reason stays out of the message.
    const std::string shown = Cp1250ToUtf8(prompter_.shown()[1].text);
    QVERIFY2(test::EnglishWordsIn(shown).empty(), shown.c_str());
    // Size messages begin with a line break and come as warnings; the unpack failure comes as an
    // error.
    QCOMPARE(prompter_.shown()[1].kind, message.startsWith("\r\n")
                                            ? MessageKind::kWarning
                                            : MessageKind::kError);
    // No preview appeared, so the package was never offered for sending.
    QVERIFY(preview_states_.isEmpty());
  }

  void AStoredPracticeWorkLandsOnceAndTwiceAtMost() {
    const QString package = Folder("personal") + "Ruzide Zeze-GY-12345678.BIN";
    {
      std::ofstream out(package.toStdString(), std::ios::binary);
      out << SamplePackage();
    }
    answer_ = QStringLiteral("Ruzide Zeze");

    // First upload.
    prompter_.Queue(Answer::kYes);
    commands_->UploadItemClick();
    QCOMPARE(focused_, "Ruzide Zeze-GY-12345678.BIN");
    // "10": only the first-upload button was enabled.
    QCOMPARE(preview_states_, QStringList({"10"}));
    QCOMPARE(Shown(), (std::vector<std::string>{
                          kManualUploadConfirmPrefix + FromQString(package),
                          kManualUploadDoneMessage}));
    QCOMPARE(form_->PanelText(3), std::string(kWholeWorkUploadedText));
    QCOMPARE(form_->online().session().upload_state().upload_id,
             std::string("GY-12345678"));
    // The receipt is named after the id written backwards, GY-12345678 giving 87654321-YG; after
    // one upload there is a .dat and no .bak.
    QVERIFY(QFile::exists(Folder("data") + "87654321-YG.dat"));
    QVERIFY(!QFile::exists(Folder("data") + "87654321-YG.bak"));
    QCOMPARE(BoardRows(), 1);

    // The second time the preview offers only the repeat, and a question
    // names the time of the first.
    init();
    prompter_.Queue(Answer::kYes);
    // Two Yes answers: one for the confirmation, one for the repeat question.
    prompter_.Queue(Answer::kYes);
    commands_->UploadItemClick();
    QCOMPARE(preview_states_, QStringList({"01"}));
    QCOMPARE(prompter_.shown().size(), 3u);
    QCOMPARE(prompter_.shown()[1].buttons, MessageButtons::kYesNo);
    // The question names the id, the first line of the stored receipt and the package path.
    QCOMPARE(prompter_.shown()[1].text,
             RepeatUploadQuestion(
                 "GY-12345678",
                 ReceiptFirstLine(
                     (Folder("data") + "87654321-YG.dat").toStdString()),
                 FromQString(package)));
    QCOMPARE(prompter_.shown()[2].text, std::string(kManualUploadDoneMessage));
    // The repeat keeps the earlier receipt as .bak, and the board still holds one row for the
    // writer.
    QVERIFY(QFile::exists(Folder("data") + "87654321-YG.bak"));
    QCOMPARE(BoardRows(), 1);

    // After two, the preview allows nothing but cancelling.
    init();
    prompter_.Queue(Answer::kYes);
    commands_->UploadItemClick();
    // "00": after two uploads a warning naming the id takes the place of the done message.
    QCOMPARE(preview_states_, QStringList({"00"}));
    QCOMPARE(Shown(), (std::vector<std::string>{
                          kManualUploadConfirmPrefix + FromQString(package),
                          UploadedTwiceWarning("GY-12345678")}));
  }

  void ACompetitionWorkGoesWithTheContestantsPassword() {
    const QString package = Folder("personal") + "Kis Anna-VA1234.BIN";
    {
      std::ofstream out(package.toStdString(), std::ios::binary);
      out << SamplePackage("Kis Anna", "VA1234", true);
    }
    answer_ = QStringLiteral("VA1234");
    QStringList asked;
    QString password;
    // Records each caption and prompt it is asked with; a null password stands for a cancelled
    // box.
    commands_->password_box =
        [&](const QString& caption,
            const QString& prompt) -> std::optional<QString> {
      asked << caption + "|" + prompt;
      if (password.isNull()) return std::nullopt;
      return password;
    };

    // No password given: nothing is sent, no attempt is counted.
    prompter_.Queue(Answer::kYes);
    commands_->UploadItemClick();
    QCOMPARE(asked, QStringList({"Versenyző jelszava|A versenyfeladat "
                                 "feltöltéséhez adja meg a jelszavát."}));
    QCOMPARE(prompter_.shown().size(), 1u);
    // With the box cancelled no receipt is written, VA1234 giving 4321AV.
    QVERIFY(!QFile::exists(Folder("data") + "4321AV.dat"));

    init();
    password = QStringLiteral("alma5");
    prompter_.Queue(Answer::kYes);
    commands_->UploadItemClick();
    QCOMPARE(focused_, "Kis Anna-VA1234.BIN");
    QCOMPARE(Shown(), (std::vector<std::string>{
                          kManualUploadConfirmPrefix + FromQString(package),
                          kManualUploadDoneMessage}));
    QVERIFY(QFile::exists(Folder("data") + "4321AV.dat"));
    QCOMPARE(BoardRows("verseny", "Kis Anna"), 1);
    // The box refers to locals of this test, so it is replaced before they go out of scope.
    commands_->password_box = [](const QString&, const QString&) {
      return std::optional<QString>();
    };
  }

  // As under "ulimit -v": the upload key's 512 MiB cannot be had. The work
  // must not go without its key, and the contestant is told why.
  void AKeyWithoutItsMemoryIsNotSent() {
    if (test::kAddressSanitizer) {
      QSKIP("a cap on the address space breaks AddressSanitizer");
    }
    const QString package = Folder("personal") + "Nagy Bea-VB2025.BIN";
    {
      std::ofstream out(package.toStdString(), std::ios::binary);
      out << SamplePackage("Nagy Bea", "VB2025", true);
    }
    answer_ = QStringLiteral("VB2025");
    commands_->password_box = [](const QString&, const QString&) {
      return std::optional<QString>(QStringLiteral("korte"));
    };
    prompter_.Queue(Answer::kYes);
    const std::optional<int> code =
        test::RunWithAddressSpaceCap(256u << 20, [&] {
          commands_->UploadItemClick();
          if (QFile::exists(Folder("data") + "5202BV.dat")) return 1;
          return Shown() ==
                         std::vector<std::string>{
                             kManualUploadConfirmPrefix + FromQString(package),
                             kNoMemoryMessage}
                     ? 3
                     : 2;
        });
    commands_->password_box = [](const QString&, const QString&) {
      return std::optional<QString>();
    };
    // An empty optional fails the test.
    QVERIFY(code.has_value());
    QCOMPARE(*code, 3);  // 1 sent, 2 other messages
    // Nothing reached the competition board.
    QCOMPARE(BoardRows("verseny", "Nagy Bea"), 0);
  }

  // A practice package of its own writer, ready in the personal folder.
  QString StorePackage(const char* writer, const char* id) {
    // The file is named writer-id.BIN, and answer_ becomes the writer's name for the next input
    // box.
    const QString package = Folder("personal") + QString::fromUtf8(writer) +
                            "-" + QString::fromLatin1(id) + ".BIN";
    std::ofstream out(package.toStdString(), std::ios::binary);
    out << SamplePackage(writer, id);
    answer_ = QString::fromUtf8(writer);
    return package;
  }

  // The reason the browser has for a page that failed is told, not dropped.
  void AnUploadPageThatFailsSaysWhy_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("reason");  // CP1250
    // Port 1 on loopback has no server, and an ftp address is no web address; each must give its
    // own CP1250 reason inside UploadPageErrorMessage.
    QTest::newRow("no server at the address")
        << "http://127.0.0.1:1/feltoltes"
        << QByteArray(
               "a kiszolg\xE1l\xF3 nem \xE9rhet\xF5 el, a kapcsolat "
               "nem j\xF6tt l\xE9tre");
    QTest::newRow("no web address")
        << "ftp://127.0.0.1/feltoltes" << QByteArray("hib\xE1s internetc\xEDm");
  }
  void AnUploadPageThatFailsSaysWhy() {
    QFETCH(QString, page);
    QFETCH(QByteArray, reason);
    const QString package = StorePackage("Lap Lili", "GY-33333333");
    // values[0] serves as the practice upload page; it is swapped for the failing address and
    // restored right after the call, before any check could fail and skip the restore.
    std::string& practice_page =
        form_->online().session().online().settings.values[0];
    const std::string kept = practice_page;
    practice_page = FromQString(page);
    prompter_.Queue(Answer::kYes);

    commands_->UploadItemClick();

    practice_page = kept;
    QCOMPARE(Shown(), (std::vector<std::string>{
                          kManualUploadConfirmPrefix + FromQString(package),
                          UploadPageErrorMessage(reason.toStdString())}));
    QCOMPARE(BoardRows("gyakorlas", "Lap Lili"), 0);
  }

  // The error log the failed upload left behind goes once it got through.
  void ALandedUploadTakesItsErrorLogAlong() {
    StorePackage("Hiba Hanna", "GY-44444444");
    // One log names this writer and id, the other a different writer and id; only the first may
    // go, and QFile::remove returning true proves the second was still there.
    const QString log = Folder("personal") +
                        "_Hiba-20240315_9-10-02_Hiba Hanna-GY-44444444.txt";
    const QString other =
        Folder("personal") + "_Hiba-20240315_9-10-02_Kis Anna-GY-55555555.txt";
    for (const QString& name : {log, other}) {
      QFile file(name);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    prompter_.Queue(Answer::kYes);

    commands_->UploadItemClick();

    QCOMPARE(Shown().back(), std::string(kManualUploadDoneMessage));
    QVERIFY(!QFile::exists(log));
    QVERIFY(QFile::remove(other));
  }

  // The competition's idle end falls due while the upload waits for the
  // server: it waits for the upload instead of ending the writing under it.
  void TheIdleEndWaitsForTheUpload() {
    StorePackage("Ido Ida", "GY-22222222");
    // Timer2 of the writing aids is the idle timer here; with a 1 ms interval it is sure to fall
    // due while the upload waits for the server.
    QTimer& idle = form_->aids().timer2();
    const int interval = idle.interval();
    form_->state().competition_mode = true;
    form_->documents().environment().idle_end_mode = true;
    form_->state().irregularity_marks.clear();
    idle.setInterval(1);
    idle.start();
    prompter_.Queue(Answer::kYes);

    commands_->UploadItemClick();

    // The marks are copied before the state is restored; an empty string means the idle end
    // recorded no irregularity.
    const std::string marks = form_->state().irregularity_marks;
    idle.stop();
    idle.setInterval(interval);
    form_->state().competition_mode = false;
    form_->documents().environment().idle_end_mode = false;
    QCOMPARE(marks, std::string());
    QCOMPARE(Shown().back(), std::string(kManualUploadDoneMessage));
    QCOMPARE(BoardRows("gyakorlas", "Ido Ida"), 1);
  }

  // The upload command chosen again while an upload waits for the server
  // starts nothing: it is disabled, and the channel in use stays.
  void ASecondUploadWaitsForTheFirst() {
    StorePackage("Masod Mari", "GY-33333333");
    QAction* command = form_->ActionNamed(QStringLiteral("UploadItem"));
    QVERIFY(command->isEnabled());
    int boxes = 0;
    // The box is wrapped so every box opened is counted, and put back afterwards.
    const auto input_box = commands_->input_box;
    commands_->input_box = [&](const QString& caption, const QString& prompt,
                               const QString& value) {
      ++boxes;
      return input_box(caption, prompt, value);
    };
    std::optional<bool> enabled_meanwhile;
    // A zero-delay single shot runs from the event loop while the first upload waits, so it sees
    // the command mid-upload and tries a second upload.
    QTimer::singleShot(0, form_.get(), [&] {
      enabled_meanwhile = command->isEnabled();
      commands_->UploadItemClick();
    });
    prompter_.Queue(Answer::kYes);

    commands_->UploadItemClick();

    commands_->input_box = input_box;
    // The command was disabled meanwhile and only one input box opened, so the nested call started
    // nothing; afterwards the command is enabled again.
    QCOMPARE(enabled_meanwhile, std::optional<bool>(false));
    QCOMPARE(boxes, 1);
    QCOMPARE(
        Shown(),
        (std::vector<std::string>{
            kManualUploadConfirmPrefix +
                FromQString(Folder("personal") + "Masod Mari-GY-33333333.BIN"),
            kManualUploadDoneMessage}));
    QVERIFY(command->isEnabled());
    QCOMPARE(BoardRows("gyakorlas", "Masod Mari"), 1);
  }

  void ErrorLogsAreListedLastToFirst() {
    const QString folder = Folder("errors");
    QDir().mkpath(folder);
    // No upload has chosen a package yet: the personal folder, as it is
    // when the command runs.
    UploadCommands fresh(*form_, form_->online().session());
    // A fresh UploadCommands has no chosen package, so it searches the personal folder, pointed
    // first at an empty folder.
    form_->state().startup.layout.personal_folder = FromQString(folder);
    fresh.ErrorItemClick();
    QCOMPARE(prompter_.shown().size(), 1u);
    // With no matching file the message is an information.
    QCOMPARE(prompter_.shown()[0].kind, MessageKind::kInformation);
    QCOMPARE(ToQString(prompter_.shown()[0].text),
             folder + " mappában nem található bejegyzés feltöltési hibáról.");

    // Three of these five names are counted; the plain note and the .rtf file are not.
    for (const char* name :
         {"_Hiba-20240314_7-00-00_Kis Anna-GY-2.txt",
          "_Hiba-20240315_9-10-02_Kis Anna-GY-1.txt",
          "_Hiba-verseny_20240316_8-00-00_Nagy Bea-AB12CD.txt", "jegyzet.txt",
          "_Hiba-x.rtf"}) {
      QFile file(folder + QString::fromUtf8(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    prompter_.Clear();
    fresh.ErrorItemClick();
    QCOMPARE(prompter_.shown().size(), 1u);
    QCOMPARE(prompter_.shown()[0].kind, MessageKind::kWarning);
    QCOMPARE(ToQString(prompter_.shown()[0].text),
             folder + " mappában 3\r\nbejegyzés található feltöltési hibáról.");
    // The three names appear one per line in reverse order, the competition log first.
    QCOMPARE(form_->Editor()->toPlainText(),
             "_Hiba-verseny_20240316_8-00-00_Nagy Bea-AB12CD.txt\n"
             "_Hiba-20240315_9-10-02_Kis Anna-GY-1.txt\n"
             "_Hiba-20240314_7-00-00_Kis Anna-GY-2.txt");
    // The personal folder is restored for the tests that follow.
    form_->state().startup.layout.personal_folder =
        FromQString(Folder("personal"));
  }
};

}  // namespace billora

QTEST_MAIN(billora::UploadCommandsTest)
#include "upload_commands_test.moc"
