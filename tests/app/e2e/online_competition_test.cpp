// A competition day at an online station against the real billora-server,
// through the real window: a member practises and uploads, which opens the
// competition text; the contestant signs in with the ID and password of the
// contestant list, writes the competition text against a one-minute clock
// through real key events until the time is up, and the evaluation and the
// uploads follow on their own. The board shows the work and the contestant's
// marker is set; a second attempt is refused by it and ends the program; an
// upload that does not prove its sender changes nothing.

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>

#include "app/measures/evaluation_command.h"
#include "app/online/az_form.h"
#include "app/online/b_form.h"
#include "app/online/lw_form.h"
#include "app/online/upload_commands.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/writing_aids.h"
#include "engine/measures/evaluation.h"
#include "engine/measures/grade.h"
#include "engine/shell/document_rules.h"
#include "engine/typing/stopwatch.h"
#include "tests/app/e2e/online_station.h"

namespace billora {

using namespace gui_test;

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The competition upload page as a browser posts it, without any proof.
int ForgedUpload(ServerProcess& server, const QString& name) {
  QProcess curl;
  curl.start(
      QStringLiteral("curl"),
      {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
       QStringLiteral("-w"), QStringLiteral("%{http_code}"),
       QStringLiteral("--data-urlencode"),
       QStringLiteral("email=verseny@billora.invalid"),
       QStringLiteral("--data-urlencode"), QStringLiteral("name=") + name,
       QStringLiteral("--data-urlencode"),
       QStringLiteral("message=Nett\u00F3 le\u00FCt\u00E9s: 9999 "
                      "(9999/0), 999 le\u00FCt\u00E9s percenk\u00E9nt\r\n") +
           name,
       QString::fromStdString(server.Base()) +
           QStringLiteral("feltoltes/verseny")});
  curl.waitForFinished(20000);
  return QString::fromLatin1(curl.readAllStandardOutput()).toInt();
}

}  // namespace

class OnlineCompetitionTest : public QObject {
  Q_OBJECT

 private slots:
  void CompetitionWrittenUploadedAndRefusedTheSecondTime() {
    LeadingClock clock;
    OnlineStation station;
    QVERIFY(station.station_set());
    ServerProcess& server = station.server();
    OnlineStudent student;
    student.member_id = QStringLiteral("PK00000002");
    student.forms_to_accept = 3;
    student.chosen_text = 8;  // "Rövid mondatok kezdőknek"
    student.competition = true;
    int contestant_dialogs = 0;
    student.intercept = [&](QWidget* shown) {
      if (auto* form = qobject_cast<TFejlecForm*>(shown)) {
        // After the practice upload the competition text is offered.
        if (student.forms_seen >= 1 && form->CheckBoxVerseny()->isEnabled() &&
            !form->CheckBoxVerseny()->isChecked()) {
          form->CheckBoxVerseny()->setChecked(true);
        }
        return false;
      }
      if (auto* sign_in = qobject_cast<TAzForm*>(shown)) {
        if (sign_in->property("typed").toBool()) return true;
        sign_in->setProperty("typed", true);
        ++contestant_dialogs;
        QTest::keyClicks(sign_in->Edit1(), QStringLiteral("VA1234"));
        QTest::keyClicks(sign_in->Edit2(), QStringLiteral("alma5"));
        ClickLater(sign_in->OKBtn());
        return true;
      }
      return false;
    };
    DialogAnswerer answerer(
        [&student](QWidget* shown) { return student.Answer(shown); });

    TMainForm& form = station.Start();
    clock.Attach(form);
    // A short practice first, uploaded.
    QVERIFY(WritingStarted(form));
    QVERIFY(
        TypeAndEvaluate(form, clock, Utf8("Ma szép idő van. A kert zöld.")));
    QTRY_VERIFY_WITH_TIMEOUT(
        SawMessage(answerer, Utf8("A munka fájlja, a számítógép szerint")),
        40000);

    // The competition: ten minutes in the member's category, confirmed,
    // the contestant signed in, the competition text downloaded.
    QTRY_VERIFY_WITH_TIMEOUT(
        form.state().competition_mode && form.state().timing_running, 60000);
    QVERIFY(WritingStarted(form));
    QCOMPARE(contestant_dialogs, 1);
    QVERIFY(SawMessage(answerer, Utf8("Versenyfeladat Teszt kategóriában nem "
                                      "írható.")));
    QCOMPARE(form.windowTitle(), Utf8("VERSENY - Nagy Bálint"));
    QVERIFY(!form.ActionNamed(QStringLiteral("FileSave"))->isEnabled());
    QVERIFY(!form.ActionNamed(QStringLiteral("FilePrint"))->isEnabled());
    // The test's clock runs one minute instead of ten.
    form.aids().stopwatch().state().time_limit_days = LimitDays(1);

    QVERIFY(form.isActiveWindow() || ClickBackInto(form));
    const QString text = FlowingText(
        QStringLiteral(BILLORA_SAMPLE_CONTENT "/competition/magyar.txt"));
    QString typed = text.left(240);
    typed.replace(Utf8("kisváros"), QStringLiteral("kisvaros"));
    // A stop of 30 seconds would end the writing: she types a piece every
    // 10 seconds, then the minute runs out while she waits.
    for (int piece = 0; piece < 4; ++piece) {
      QVERIFY(form.state().timing_running);
      if (piece > 0) clock.Lead(10000);
      QVERIFY(TypeText(typed.mid(piece * 60, 60)));
    }
    clock.Lead(60000);
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(answerer.seen().begin(), answerer.seen().end(),
                    [](const Seen& shown) { return shown.name == "TTForm"; }),
        30000);

    // Time runs out: the notice, the evaluation and the uploads follow.
    QTRY_VERIFY_WITH_TIMEOUT(
        SawMessage(answerer, Utf8("A versenymunka fájlja, a számítógép "
                                  "szerint, fel lett töltve.")),
        120000);
    const Evaluation* evaluation = form.evaluation().last_evaluation();
    QVERIFY(evaluation != nullptr);
    QCOMPARE(evaluation->tables.total_errors, 1);
    // The board shows the server's own evaluation of the uploaded work: the
    // figures the desktop counted, to the keystroke, and its grade.
    const ScoreResult& score = evaluation->score;
    const QString grade =
        score.graded ? QString::number(GradeNumber(
                           score.grade_value, form.state().correction_keys_on))
                     : QStringLiteral("-");
    QCOMPARE(QueryResults(
                 server,
                 QStringLiteral(
                     "select upload_id || '|' || keystrokes || '|' || errors "
                     "|| '|' || net_keystrokes || '|' || coalesce(grade, '-') "
                     "|| '|' || (figures_check in ('checked', 'differs')) "
                     "from results where board = 'competition'")),
             QStringLiteral("VA1234|%1|1|%2|%3|1")
                 .arg(score.keystrokes)
                 .arg(score.net_keystrokes)
                 .arg(grade));
    QVERIFY(FetchPage(server, QStringLiteral("bq/jelzo/VA1234.txt")).size() >
            5);
    // The clock ended the writing, not a stop of 30 seconds.
    QVERIFY(form.state().irregularity_marks.find('L') == std::string::npos);

    // A forged upload for another contestant is refused and changes nothing.
    const QString board =
        FetchPage(server, QStringLiteral("eredmenyek/verseny"));
    QCOMPARE(
        ForgedUpload(server, QStringLiteral("Hamis (VB2025)-v-magyar-FELN")),
        403);
    QVERIFY(FetchPage(server, QStringLiteral("bq/jelzo/VB2025.txt")).isEmpty());
    QCOMPARE(FetchPage(server, QStringLiteral("eredmenyek/verseny")), board);

    // A second attempt of the same contestant: the marker refuses it, and
    // the given-up sign-in ends the program.
    student.forms_to_accept = 4;
    QTimer::singleShot(0, &form, [&form] { form.online().LClick(); });
    QTRY_VERIFY_WITH_TIMEOUT(
        SawMessage(answerer, Utf8("azonosítóval a versenyfeladatot már "
                                  "megírták")),
        60000);
    QCOMPARE(contestant_dialogs, 2);
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 30000);
    QVERIFY(SawMessage(answerer, Utf8("A program leáll")));
  }

  // The server goes away while a practice is uploaded: the work and its
  // error log stay on disk; once the server is back the student uploads the
  // stored work by hand through the package browser, and it lands once.
  void CompetitionDayManualUploadAfterAFailedUpload() {
    LeadingClock clock;
    OnlineStation station;
    QVERIFY(station.station_set());
    ServerProcess& server = station.server();
    OnlineStudent student;
    student.member_id = QStringLiteral("PK00000002");
    student.chosen_text = 8;
    student.intercept = [&](QWidget* shown) {
      auto* box = qobject_cast<QMessageBox*>(shown);
      if (box != nullptr && box->text().contains(Utf8("Feltölti")) &&
          server.Running()) {
        server.Stop();
      }
      return false;
    };
    DialogAnswerer answerer(
        [&student](QWidget* shown) { return student.Answer(shown); });

    TMainForm& form = station.Start();
    clock.Attach(form);
    QVERIFY(WritingStarted(form));
    QVERIFY(
        TypeAndEvaluate(form, clock, Utf8("Ma szép idő van. A kert zöld.")));
    QTRY_VERIFY_WITH_TIMEOUT(
        SawMessage(answerer, Utf8("Továbbítsd a verseny szervezőjének.")),
        90000);
    QVERIFY(SawMessage(answerer, Utf8("Sikertelen szöveg feltöltés")));
    const QDir personal(ToQString(form.state().startup.layout.personal_folder));
    QCOMPARE(personal.entryList({QStringLiteral("_Hiba-*.txt")}).size(), 1);
    const QStringList packages =
        personal.entryList({QStringLiteral("*-GY-*.BIN")});
    QCOMPARE(packages.size(), 1);

    // The server is back; the stored work goes up by hand.
    QVERIFY(server.Restart());
    student.intercept = [&](QWidget* shown) {
      if (auto* input = qobject_cast<QInputDialog*>(shown)) {
        auto* edit = input->findChild<QLineEdit*>();
        edit->setText(Utf8("Nagy Bálint"));
        QTest::keyClick(edit, Qt::Key_Return);
        return true;
      }
      if (auto* browser = qobject_cast<TLWForm*>(shown)) {
        if (!browser->UploadButton()->isVisible()) return false;
        ClickLater(browser->UploadButton());
        return true;
      }
      if (auto* preview = qobject_cast<TBForm*>(shown)) {
        ClickLater(preview->UploadButton()->isEnabled()
                       ? preview->UploadButton()
                       : preview->UploadAgainButton());
        return true;
      }
      auto* box = qobject_cast<QMessageBox*>(shown);
      if (box != nullptr && box->button(QMessageBox::Yes) != nullptr &&
          (box->text().contains(Utf8("Feltöltendő")) ||
           box->text().contains(Utf8("már fel lett töltve")))) {
        ClickButtonLater(box, QMessageBox::Yes);
        return true;
      }
      return false;
    };
    const auto manual_rows = [&server] {
      return QueryResults(
          server,
          QStringLiteral(
              "select count(*) || '|' || (select count(*) from submissions "
              "where kind = 'manual') from results where board = 'practice'"));
    };
    QCOMPARE(manual_rows(), QStringLiteral("0|0"));
    QTimer::singleShot(0, &form, [&form] {
      form.ActionNamed(QStringLiteral("UploadItem"))->trigger();
    });
    QTRY_VERIFY_WITH_TIMEOUT(
        SawMessage(answerer, Utf8("kézi feltöltése \"látszólag\" eredményes")),
        60000);
    QCOMPARE(manual_rows(), QStringLiteral("1|1"));
    QVERIFY(FetchPage(server, QStringLiteral("eredmenyek/gyakorlas"))
                .contains(Utf8("Nagy Bálint")));

    // Sent again, it is still the one work on the board.
    const int seen_before = static_cast<int>(answerer.MessageTexts().size());
    QTimer::singleShot(0, &form, [&form] {
      form.ActionNamed(QStringLiteral("UploadItem"))->trigger();
    });
    QTRY_VERIFY_WITH_TIMEOUT(
        static_cast<int>(answerer.MessageTexts().size()) > seen_before + 1 &&
            answerer.MessageTexts().back().contains(Utf8("eredményes")),
        60000);
    QVERIFY(SawMessage(answerer, Utf8("A kijelölt munka már fel lett töltve")));
    QCOMPARE(manual_rows(), QStringLiteral("1|1"));
  }
};

}  // namespace billora

QTEST_MAIN(billora::OnlineCompetitionTest)
#include "online_competition_test.moc"
