// An online station against the real billora-server, driven through its real
// window: the start-up check, the member sign-in, the download of a
// practice text, the writing typed key by key, the evaluation and the
// practice upload that lands on the results board; a wrong member ID and
// the anonymous entry; a server that goes away in the middle of a download
// and comes back; the spelling check of a downloaded text; and a station
// whose server does not answer at all.

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

#include "app/measures/evaluation_command.h"
#include "app/typing/clock_window.h"
#include "app/typing/etalon_window.h"
#include "app/typing/etalon_window_control.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/writing_aids.h"
#include "engine/measures/evaluation.h"
#include "engine/shell/document_rules.h"
#include "tests/app/e2e/online_station.h"

namespace billora {

using namespace gui_test;

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The row of the evaluation document that starts with `start`.
QString Row(QTextEdit* editor, const QString& start) {
  const QStringList rows = editor->toPlainText().split(
      QRegularExpression(QStringLiteral("[\n\u2028\u2029]")));
  for (const QString& row : rows) {
    if (row.startsWith(start)) return row;
  }
  return {};
}

QString TempFile(TMainForm& form, const char* extension) {
  QString work = ToQString(form.state().startup.layout.work_file);
  return work.left(work.lastIndexOf(QLatin1Char('.'))) +
         QString::fromLatin1(extension);
}

// The practice text the member types: the sample text with two words
// misspelt, 593 keystrokes and 2 errors.
QString PracticeTyping() {
  QString typed = FlowingText(QStringLiteral(
      BILLORA_SAMPLE_CONTENT "/practice/magyar/01-reggeli-piac.txt"));
  typed.replace(Utf8("feszítenek"), QStringLiteral("feszitenek"));
  typed.replace(Utf8("fényes"), QStringLiteral("fenyes"));
  return typed;
}

// The rows of the evaluation document that PracticeTyping() gives, however
// it was typed.
QStringList PracticeEvaluationRows(QTextEdit* editor) {
  return {Row(editor, Utf8("  Leütésszám:")).left(20),
          Row(editor, Utf8("  Hibaszám:")),
          Row(editor, Utf8("  Nettó leütés:")).left(20)};
}
const QStringList kPracticeEvaluationRows = {Utf8("  Leütésszám:    593"),
                                             Utf8("  Hibaszám:        2"),
                                             Utf8("  Nettó leütés:  393")};

const char kUploadedMessage[] =
    "A munka fájlja, a számítógép szerint, fel lett töltve.";

// The seconds on the stopwatch's clock face ("mm:ss").
int ClockSeconds(TMainForm& form) {
  const QStringList parts =
      form.aids().stopwatch().clock_window().ClockLabel()->text().split(
          QLatin1Char(':'));
  if (parts.size() != 2) return -1;
  return parts[0].toInt() * 60 + parts[1].toInt();
}

}  // namespace

class OnlinePracticeTest : public QObject {
  Q_OBJECT

 private slots:
  void MemberDownloadsTypesAndUploadsAPractice() {
    LeadingClock clock;
    OnlineStation station;
    QVERIFY(station.station_set());
    OnlineStudent student;
    student.member_id = QStringLiteral("PK00000002");
    DialogAnswerer answerer(
        [&student](QWidget* shown) { return student.Answer(shown); });

    TMainForm& form = station.Start();
    clock.Attach(form);
    QVERIFY(WritingStarted(form));
    // Signed in as an adult member: the registered name heads the work.
    QVERIFY(SawMessage(
        answerer, Utf8("Nagy Bálint\n\nBelépés regisztrált felhasználóként")));
    QCOMPARE(form.evaluation().environment().header_form.front(),
             std::string("Nagy B\xE1lint, Kateg\xF3ria: Feln\xF5tt"));
    // The writing window is the active one: Ctrl+J reaches it unclicked.
    QTRY_VERIFY_WITH_TIMEOUT(form.isActiveWindow(), 10000);
    QVERIFY(!form.ActionNamed(QStringLiteral("EDLL"))->isEnabled());
    QCOMPARE(form.windowTitle(), Utf8("A reggeli piac - Nagy Bálint"));

    const QString typed = PracticeTyping();
    QVERIFY(!typed.isEmpty());
    QVERIFY(TypeAtAPersonsPace(clock, typed));
    QCOMPARE(form.Editor()->toPlainText(), typed);
    // She waits half a minute before the evaluation: the clock shows it, the
    // speed does not.
    const qint64 typed_ms = form.state().elapsed_ms;
    QVERIFY(typed_ms > 0);
    clock.Lead(30000);
    QTRY_VERIFY_WITH_TIMEOUT(ClockSeconds(form) >= 30, 20000);

    QVERIFY(KeyToFocus(Qt::Key_J, QString(), Qt::ControlModifier));
    QTRY_VERIFY_WITH_TIMEOUT(
        form.PanelText(2) == std::string(kEvaluationViewMode), 20000);
    QTextEdit* editor = form.Editor();
    // 586 characters, 7 of them typed with Shift (6 capitals and ":").
    QCOMPARE(PracticeEvaluationRows(editor), kPracticeEvaluationRows);
    // 2 errors in 593 keystrokes (a last digit below 5 is not rounded up).
    QCOMPARE(Row(editor, Utf8("  Hibaezrelék:")).left(20),
             Utf8("  Hibaezrelék:  3,37"));
    // The next work goes to "Névtelen" in the work folder.
    const QFileInfo next_work(
        ToQString(form.evaluation().environment().layout.work_file));
    QCOMPARE(next_work.fileName(), Utf8("Névtelen"));
    QCOMPARE(next_work.dir().dirName(), QStringLiteral("DOLGOZAT"));

    // Yes to the upload: the result is on the practice board.
    QTRY_VERIFY_WITH_TIMEOUT(SawMessage(answerer, Utf8(kUploadedMessage)),
                             30000);
    ServerProcess& server = station.server();
    // The board's speed is the evaluation's, measured to the last keystroke.
    const Evaluation* evaluation = form.evaluation().last_evaluation();
    QVERIFY(evaluation != nullptr);
    // Keystrokes per ten minutes, rounded half to even, then whole tenths.
    QCOMPARE(evaluation->score.keystrokes_per_minute,
             static_cast<int>(std::nearbyint(593 * 600000.0 / typed_ms)) / 10);
    QCOMPARE(
        QueryResults(
            server,
            QStringLiteral(
                "select name || '|' || keystrokes || '|' || errors || '|' || "
                "net_keystrokes || '|' || language || '|' || speed from "
                "results where board = 'practice'")),
        Utf8("Nagy Bálint|593|2|393|magyar|") +
            QString::number(evaluation->score.keystrokes_per_minute));
    QVERIFY(FetchPage(server, QStringLiteral("eredmenyek/gyakorlas"))
                .contains(Utf8("Nagy Bálint")));
    // The test upload before the download, then the short and the full
    // upload; the full one carries the work as typed under its header.
    // The names travel without accents.
    const QString uploads = QueryResults(
        server,
        QStringLiteral("select group_concat(kind || ':' || name, '|') from "
                       "(select kind, name from submissions order by id)"));
    QVERIFY2(
        QRegularExpression(
            QStringLiteral("^test:Teszt-2\\.8\\.2 Nagy Balint\\|"
                           "short:_Nagy Balint \\((GY-\\d{8})\\)-magyar-FELN\\|"
                           "full:Nagy Balint \\(\\1\\)-magyar-FELN$"))
            .match(uploads)
            .hasMatch(),
        qPrintable(uploads));
    const QStringList message =
        QueryResults(server, QStringLiteral("select message from submissions "
                                            "where kind = 'full'"))
            .split(QStringLiteral("\r\n"));
    // (The server keeps the message without its leading empty line.)
    QCOMPARE(message.mid(0, 6),
             QStringList({Utf8("Nettó leütés:  393 (593/2), ") +
                              message.value(0).section(QStringLiteral(", "), 1),
                          Utf8("Nagy Bálint, Kategória: Felnőtt"),
                          Utf8("Isk:_Petőfi Sándor Szakgimnázium, Győr"),
                          QString(), QString(), typed}));
    // The online files of the writing are gone; the next download opens.
    QVERIFY(!QFileInfo::exists(TempFile(form, ".txt")));
    QVERIFY(!QFileInfo::exists(TempFile(form, ".bin")));
    QTRY_COMPARE_WITH_TIMEOUT(student.forms_seen, 2, 20000);
    QTRY_VERIFY(form.ActionNamed(QStringLiteral("EDLL"))->isEnabled());
  }

  // The program is killed halfway through the practice text. At the next
  // start the work comes back: no download form over it, its text and its
  // writing time as they were, the clock standing through the restart. The
  // student types on from the middle of a word and evaluates: the figures
  // are those of the writing typed straight through, and the upload lands.
  void AWorkKilledHalfwayIsFinishedAndUploaded() {
    LeadingClock clock;
    OnlineStation station;
    QVERIFY(station.station_set());
    OnlineStudent student;
    student.member_id = QStringLiteral("PK00000002");
    int offers = 0;
    student.intercept = [&offers](QWidget* shown) {
      auto* box = qobject_cast<QMessageBox*>(shown);
      if (box == nullptr || !box->text().contains(Utf8("Visszatölti")))
        return false;
      ++offers;
      ClickButtonLater(box, QMessageBox::Yes);
      return true;
    };
    DialogAnswerer answerer(
        [&student](QWidget* shown) { return student.Answer(shown); });

    const QString typed = PracticeTyping();
    // Cut inside a word: the letter typed first after the restart is a
    // small one that the straight writing leaves small.
    constexpr int kCut = 301;
    QVERIFY(typed.at(kCut - 1).isLetter() && typed.at(kCut).isLower());

    {
      TMainForm& form = station.Start();
      clock.Attach(form);
      QVERIFY(WritingStarted(form));
      QVERIFY(form.isActiveWindow() || ClickBackInto(form));
      QVERIFY(TypeAtAPersonsPace(clock, typed.left(kCut)));
    }
    const qint64 before_crash = station.form().state().elapsed_ms;
    const int keystrokes = station.form().state().current_keystrokes;
    QVERIFY(before_crash > 0);
    station.Crash();

    TMainForm& form = station.Start();
    clock.Attach(form);
    clock.Lead(60000);  // the restart and its dialogs take a minute
    QTRY_VERIFY_WITH_TIMEOUT(
        station.ready() && offers == 1 &&
            SawMessage(answerer, Utf8("Belépés regisztrált felhasználóként")) &&
            QApplication::activeModalWidget() == nullptr,
        30000);
    QCOMPARE(form.Editor()->toPlainText(), typed.left(kCut));
    QCOMPARE(form.state().current_keystrokes, keystrokes);
    QCOMPARE(form.state().elapsed_ms, before_crash);
    QVERIFY(!form.state().timing_running);
    QVERIFY(form.ActionNamed(QStringLiteral("JavtsMenuItem"))->isEnabled());
    QVERIFY(!form.ActionNamed(QStringLiteral("EDLL"))->isEnabled());
    // The downloaded text is kept beside the work, as stored files are.
    const QString kept = ToQString(form.state().last_etalon_path);
    QVERIFY(QFileInfo(kept).fileName() == QStringLiteral("Internet.txt"));
    QFile text(kept);
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QByteArray bytes = text.readAll();
    QVERIFY(bytes.contains("\r\n") && bytes.contains("piac"));

    QVERIFY(form.isActiveWindow() || ClickBackInto(form));
    qint64 leads = 0;
    for (qsizetype at = kCut; at < typed.size(); at += 5) {
      if (at > kCut) {
        clock.Lead(1000);
        leads += 1000;
      }
      QVERIFY(TypeText(typed.mid(at, 5)));
    }
    QCOMPARE(form.Editor()->toPlainText(), typed);
    const qint64 typed_ms = form.state().elapsed_ms;
    // Only the typing after the restart is added, never the restart's minute.
    QVERIFY2(typed_ms >= before_crash + leads &&
                 typed_ms < before_crash + leads + 30000,
             qPrintable(QString::number(typed_ms - before_crash - leads)));
    QVERIFY(KeyToFocus(Qt::Key_J, QString(), Qt::ControlModifier));
    QTRY_VERIFY_WITH_TIMEOUT(
        form.PanelText(2) == std::string(kEvaluationViewMode), 20000);
    QCOMPARE(PracticeEvaluationRows(form.Editor()), kPracticeEvaluationRows);
    const Evaluation* evaluation = form.evaluation().last_evaluation();
    QVERIFY(evaluation != nullptr);
    QCOMPARE(evaluation->score.keystrokes_per_minute,
             static_cast<int>(std::nearbyint(593 * 600000.0 / typed_ms)) / 10);
    QTRY_VERIFY_WITH_TIMEOUT(SawMessage(answerer, Utf8(kUploadedMessage)),
                             30000);
    QCOMPARE(
        QueryResults(station.server(),
                     QStringLiteral("select name || '|' || keystrokes || '|' "
                                    "|| errors || '|' || speed from results "
                                    "where board = 'practice'")),
        Utf8("Nagy Bálint|593|2|") +
            QString::number(evaluation->score.keystrokes_per_minute));
    // One download form only, before the crash; the next opens after the
    // evaluation.
    QTRY_COMPARE_WITH_TIMEOUT(student.forms_seen, 2, 20000);
  }

  void WrongMemberIdThenAnonymousEntry() {
    OnlineStation station;
    QVERIFY(station.station_set());
    OnlineStudent student;
    student.forms_to_accept = 0;
    bool wrong_id_refused = false;
    student.intercept = [&wrong_id_refused](QWidget* shown) {
      auto* form = qobject_cast<TPersForm*>(shown);
      if (form == nullptr) return false;
      if (!form->property("typed").toBool()) {
        form->setProperty("typed", true);
        // A registered ID without its last character is nobody's.
        QTest::keyClicks(form->AzonositoE(), QStringLiteral("PK0000000"));
        form->CheckBtnClick();
        wrong_id_refused =
            !form->OkBtn()->isEnabled() && form->NevemE()->text().isEmpty() &&
            form->AzonositoE()->text() == QStringLiteral("PK0000000");
        return false;
      }
      ClickLater(form->NevtelenBtn());
      return true;
    };
    DialogAnswerer answerer(
        [&student](QWidget* shown) { return student.Answer(shown); });

    TMainForm& form = station.Start();
    QTRY_COMPARE_WITH_TIMEOUT(student.forms_seen, 1, 60000);
    QVERIFY(wrong_id_refused);
    const std::vector<QString> texts = answerer.MessageTexts();
    const auto anonymous =
        std::find_if(texts.begin(), texts.end(), [](const QString& text) {
          return text.contains(
              Utf8("Névtelen belépés, csak gyakorlásra jogosít"));
        });
    QVERIFY(anonymous != texts.end());
    QVERIFY2(
        anonymous->contains(QRegularExpression(QStringLiteral("^N\\d+\n"))),
        qPrintable(*anonymous));
    // The form was cancelled: nothing downloaded, the command usable again.
    QTRY_VERIFY(form.ActionNamed(QStringLiteral("EDLL"))->isEnabled());
    QVERIFY(!form.state().online_text);
    QCOMPARE(form.PanelText(3), std::string());
  }

  void ServerGoneInTheMiddleOfADownloadAndBack() {
    OnlineStation station;
    QVERIFY(station.station_set());
    OnlineStudent student;
    student.forms_to_accept = 2;
    bool stopped = false;
    // The server stops while the student picks the text.
    student.intercept = [&station, &stopped](QWidget* shown) {
      if (stopped || qobject_cast<TPracticeChooser*>(shown) == nullptr) {
        return false;
      }
      stopped = true;
      station.server().Stop();
      return false;
    };
    DialogAnswerer answerer(
        [&student](QWidget* shown) { return student.Answer(shown); });

    TMainForm& form = station.Start();
    QTRY_VERIFY_WITH_TIMEOUT(stopped, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(
        form.ActionNamed(QStringLiteral("EDLL"))->isEnabled(), 30000);
    QCOMPARE(form.PanelText(3), std::string("Let\xF6lt\xE9s sikertelen"));
    // Nothing half-written stays behind, and no text was taken.
    const QDir temp(QFileInfo(TempFile(form, ".bin")).absolutePath());
    QCOMPARE(temp.entryList(
                 {QStringLiteral("*.bin"), QStringLiteral("*.part"),
                  QStringLiteral("*.kzb"), QStringLiteral("Internet.txt")},
                 QDir::Files),
             QStringList());
    QVERIFY(!form.state().online_text);

    // The server is back: the next download goes through. The text is on
    // screen when the countdown comes up.
    QVERIFY(station.server().Restart());
    QElapsedTimer download;
    qint64 text_on_screen_ms = -1;
    student.intercept = [&](QWidget* shown) {
      if (text_on_screen_ms < 0 && shown->objectName() == "TCForm") {
        text_on_screen_ms = download.elapsed();
      }
      return false;
    };
    download.start();
    form.ActionNamed(QStringLiteral("EDLL"))->trigger();
    QVERIFY(WritingStarted(form));
    QVERIFY(text_on_screen_ms > 0);
    QVERIFY(form.aids().etalon_window().window()->isVisible());
    qInfo() << "download command to the text on screen:" << text_on_screen_ms
            << "ms, form and chooser answered at once";
    QCOMPARE(student.forms_seen, 2);
  }

  void SpellingCheckOfADownloadedText() {
    OnlineStation station;
    QVERIFY(station.station_set());
    OnlineStudent student;
    student.member_id = QStringLiteral("PK00000001");
    DialogAnswerer answerer(
        [&student](QWidget* shown) { return student.Answer(shown); });

    TMainForm& form = station.Start();
    QVERIFY(WritingStarted(form));
    QVERIFY(form.isActiveWindow() || ClickBackInto(form));
    // A member under 16 signs in by her initials.
    QVERIFY(SawMessage(answerer, Utf8("TR\n\nBelépés")));

    QVERIFY(TypeText(Utf8("Kora regel, amikor a város még ")));
    QVERIFY(KeyToFocus(Qt::Key_H, QString(), Qt::ControlModifier));
    QTRY_VERIFY(SawMessage(answerer, Utf8("Hibás szavak száma: 1")));
    // The unknown word is blue and italic, less its last letter; the
    // others stay black.
    QTextEdit* editor = form.Editor();
    const QTextBlock block = editor->document()->firstBlock();
    auto format_at = [&block](int position) {
      QTextCursor cursor(block);
      cursor.setPosition(block.position() + position + 1);
      return cursor.charFormat();
    };
    QVERIFY(format_at(5).fontItalic());
    QCOMPARE(format_at(5).foreground().color(), QColor(Qt::blue));
    QVERIFY(!format_at(0).fontItalic());
    QVERIFY(!format_at(12).fontItalic());
    QCOMPARE(editor->textCursor().position(),
             editor->document()->characterCount() - 1);

    // Corrected, the text is flawless.
    QVERIFY(ClickBackInto(form));
    QVERIFY(TypeText(Utf8("alig ")));
    QTextCursor cursor(editor->document());
    cursor.setPosition(7);
    cursor.insertText(QStringLiteral("g"));
    QVERIFY(KeyToFocus(Qt::Key_H, QString(), Qt::ControlModifier));
    QTRY_VERIFY(SawMessage(answerer, Utf8("Hibátlan szöveg")));
    QVERIFY(!format_at(5).fontItalic());
  }

  void WithoutItsServerTheStationCloses() {
    OnlineStation station;
    QVERIFY(station.station_set());
    station.server().Stop();
    OnlineStudent student;
    DialogAnswerer answerer(
        [&student](QWidget* shown) { return student.Answer(shown); });
    TMainForm& form = station.Start();
    QTRY_VERIFY_WITH_TIMEOUT(station.ready(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 60000);
    QVERIFY(SawMessage(answerer, Utf8("Internet kapcsolat hiba\n\nA program "
                                      "le fog állni")));
    QCOMPARE(form.PanelText(3), std::string("Internet kapcsolat - hiba"));
  }
};

}  // namespace billora

QTEST_MAIN(billora::OnlinePracticeTest)
#include "online_practice_test.moc"
