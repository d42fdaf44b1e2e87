// A teacher's lesson on a real X display: the teacher signs in with the
// station's password, edits the class list in "Osztályok, névsorok" (a
// faulty line reported, the folders made), picks Kiss Anna with the student
// button and switches to Nagy Péter from the right-click menu over her day.

#include <QDate>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/shell/nevsor_form.h"
#include "app/shell/tanulo_form.h"
#include "tests/app/gui/gui_support.h"

namespace billora {

using namespace gui_test;

namespace {

// The roster dialog's steps: save with a faulty line added, make the
// folders, close.
struct RosterSteps {
  // Counts the showings of the roster dialog. Answer reads it and then advances it, so the first
  // showing edits and saves, the second makes the folders, and every later one closes the dialog.
  int step = 0;

  // Returns true only in the step that clicks Button2 to close the dialog. The earlier steps
  // return false, because the same dialog stays open for the next step.
  bool Answer(TNevsorForm* roster) {
    switch (step++) {
      case 0:
        // The caret goes to the end first so that "Ab, C" becomes the last line of the list; the
        // check on the saved Nevsor.txt expects exactly that order.
        roster->Memo1()->moveCursor(QTextCursor::End);
        roster->Memo1()->insertPlainText(QStringLiteral("\nAb, C"));
        ClickLater(roster->Button3());
        return false;
      case 1:
        ClickLater(roster->Button1());
        return false;
      default:
        ClickLater(roster->Button2());
        return true;
    }
  }
};

}  // namespace

class RosterTest : public QObject {
  Q_OBJECT

 private slots:
  void TeacherEditsTheRosterAndSwitchesTwoStudents() {
    ClassroomStation station;
    QVERIFY(station.station_set());
    // The teacher password, set as the administrator sets it.
    QProcess setter;
    // Runs the station program to set the teacher password. The password is written to stdin, and
    // closing the write channel ends that input; the program gets up to 60 seconds to finish and
    // must exit with 0.
    setter.start(QStringLiteral(BILLORA_STATION_BIN),
                 {QStringLiteral("--config-dir"), station.Program(),
                  QStringLiteral("--classroom"), QStringLiteral("on"),
                  QStringLiteral("--teacher-password-stdin")});
    setter.write("tanar\n");
    setter.closeWriteChannel();
    QVERIFY(setter.waitForFinished(60000));
    QCOMPARE(setter.exitCode(), 0);
    // Kiss Anna worked today already.
    const QString today = QDate::currentDate().toString(QStringLiteral("MMdd"));
    const QString anna =
        station.Program() + QStringLiteral("DOLGOZAT/9.A/KissAnna/");
    std::filesystem::create_directories(anna.toStdString());
    QFile day(anna + today + QStringLiteral("KA.RTF"));
    QVERIFY(day.open(QIODevice::WriteOnly));
    day.write("{\\rtf2\\ansi Kiss Anna mai munkaja}");
    day.close();

    RosterSteps roster_steps;
    DialogAnswerer answerer([&](QWidget* shown) {
      const QString name = shown->objectName();
      // The answerer dispatches by object name first, then by type. TNevsorForm and TTanuloForm
      // are tested before the generic QMenu and QMessageBox, and anything unmatched is escaped.
      if (name == QLatin1String("TAboutBox")) return GiveConsent(shown);
      if (name == QLatin1String("TUsersForm")) {
        ClickLater(shown->findChild<QPushButton*>(QStringLiteral("Button1")));
        return true;
      }
      if (name == QLatin1String("TPasswordForm")) {
        auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("Password"));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("tanar"));
        QTest::keyClick(edit, Qt::Key_Return);
        return true;
      }
      if (auto* roster = qobject_cast<TNevsorForm*>(shown)) {
        return roster_steps.Answer(roster);
      }
      if (auto* choice = qobject_cast<TTanuloForm*>(shown)) {
        choice->OsztCBox()->setCurrentText(QStringLiteral("9.A"));
        ClickLater(choice->OkButton());
        return true;
      }
      // In the right-click menu, only Nagy Péter's item is clicked; a menu without it is dismissed
      // with Esc.
      if (auto* menu = qobject_cast<QMenu*>(shown)) {
        for (QAction* item : menu->actions()) {
          if (item->text() == QString::fromUtf8("Nagy Péter")) {
            ClickMenuItemLater(menu, item);
            return true;
          }
        }
        EscapeLater(menu);
        return true;
      }
      // A box with an Ok button is only acknowledged. A yes/no box gets Yes only when its text
      // contains "létesítése", and No otherwise.
      if (auto* box = qobject_cast<QMessageBox*>(shown)) {
        if (box->button(QMessageBox::Ok) != nullptr) {
          ClickButtonLater(box, QMessageBox::Ok);
        } else {
          // Folders are made; the keyboard layout stays.
          const bool yes =
              box->text().contains(QString::fromUtf8("létesítése"));
          ClickButtonLater(box, yes ? QMessageBox::Yes : QMessageBox::No);
        }
        return true;
      }
      // The earlier days' list of a student without work: closed.
      EscapeLater(shown);
      return true;
    });
    TMainForm& form = station.Start();
    QTRY_VERIFY_WITH_TIMEOUT(station.ready(), 30000);
    // Teacher mode has to be on here, since the password form was answered with the password set
    // above.
    QVERIFY(form.state().teacher_mode);

    // The file and folder checks run after trigger returns, so all three RosterSteps have been
    // answered by then.
    form.ActionNamed(QStringLiteral("NevsorItem"))->trigger();
    QFile list(station.Program() + QStringLiteral("Nevsor.txt"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    // The saved list uses CR LF line ends and the program's single-byte text, with the added
    // faulty line last.
    QVERIFY(list.readAll().endsWith("Szab\xF3 \xC9va, SZE\r\nAb, C\r\n"));
    const std::vector<QString> texts = answerer.MessageTexts();
    QVERIFY(std::find(texts.begin(), texts.end(),
                      QString::fromUtf8("Hibás, rövid sor:\nAb, C\n")) !=
            texts.end());
    QVERIFY(QFile::exists(station.Program() +
                          QString::fromUtf8("DOLGOZAT/10.B/SzabÉva")));
    QVERIFY(QFile::exists(station.Program() +
                          QString::fromUtf8("DOLGOZAT/9.A/NagyPéte")));

    QVERIFY(ClickBackInto(form));
    // Clicking the student button picks Kiss Anna in 9.A. Her day file written above is then
    // loaded, so the editor shows its text and panel 2 reads "Mai munka".
    QToolButton* student_button = ToolButtonOf(form, "ToolButton8");
    QVERIFY(student_button != nullptr && student_button->isVisible());
    QTest::mouseClick(student_button, Qt::LeftButton);
    QTRY_COMPARE(form.windowTitle(), QStringLiteral("Kiss Anna   9.A"));
    QVERIFY(form.Editor()->toPlainText().contains(
        QStringLiteral("Kiss Anna mai munkaja")));
    QCOMPARE(form.PanelText(2), std::string("Mai munka"));

    QVERIFY(ClickBackInto(form));
    // A right-click on the editor opens the menu the answerer answers with Nagy Péter. His shared
    // daily file is built from today's digits and "NP.RTF", and EditorP is empty for him.
    QTest::mouseClick(form.Editor()->viewport(), Qt::RightButton);
    QTRY_COMPARE(form.windowTitle(), QString::fromUtf8("Nagy Péter   9.A"));
    QCOMPARE(form.state().startup.layout.shared_daily_file,
             FromQString(station.Program()) +
                 Cp1250Of("DOLGOZAT/9.A/NagyPéte/") + FromQString(today) +
                 "NP.RTF");
    QCOMPARE(form.EditorP()->toPlainText(), QString());
  }

 private:
  // Re-encodes a UTF-8 literal through FromQString, so the expected path has the same bytes as the
  // path the form builds.
  static std::string Cp1250Of(const char* utf8) {
    return FromQString(QString::fromUtf8(utf8));
  }
};

}  // namespace billora

QTEST_MAIN(billora::RosterTest)
#include "roster_test.moc"
