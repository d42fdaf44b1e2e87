// TEredmForm: the dialog in which a teacher completes one result of the
// results register.

#include "app/records/eredm_form.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "app/shell/qt_text.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

// The form receives its header lines as CP1250 bytes, so the tests write them in UTF-8 and convert
// them here; the Memo1 check below expects the original UTF-8 text back.
std::string Cp(const char* utf8) { return Utf8ToCp1250(utf8); }

// Six values for Edit1 to Edit6 in that order: name, workplace, year of birth, gross, errors and
// net. The net 900 equals 1200 − 3 × 100, and the recompute rows below start from this pairing.
RegisterEntry Prefill() { return {"Kiss Anna", "-", "-", "1200", "3", "900"}; }

}  // namespace

class EredmFormTest : public QObject {
  Q_OBJECT

 private slots:
  // The fields keep the prefill, the header lines appear in Memo1 joined by a line end, and
  // Entry() returns the prefill unchanged when nothing has been edited.
  void ShowsThePrefillAndTheHeaderLines() {
    TEredmForm form(Prefill(), {Cp("Kiss Anna 9.A"), Cp("Petőfi Gimnázium")});
    // open() shows the dialog without blocking, and the wait makes sure it is on screen before its
    // children are looked up by object name.
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Eredmények"));
    const char* expected[] = {"Kiss Anna", "-", "-", "1200", "3", "900"};
    // Edit(i + 1) is compared with expected[i]. fromLatin1 is enough here because every prefill
    // value is ASCII.
    for (int i = 0; i < 6; ++i) {
      QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i + 1))
                   ->text(),
               QString::fromLatin1(expected[i]));
    }
    QCOMPARE(form.findChild<QPlainTextEdit*>("Memo1")->toPlainText(),
             QString::fromUtf8("Kiss Anna 9.A\nPetőfi Gimnázium"));
    QCOMPARE(form.findChild<QPushButton*>("BitBtn2")->text(),
             QString::fromUtf8("Mégse"));
    QCOMPARE(form.Entry(), Prefill());
  }

  // Button N copies the memo's selection into Edit N, for the first three fields only.
  void TheArrowButtonsTakeTheMemosSelection_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::newRow("name") << "Button1"
                          << "Edit1";
    QTest::newRow("workplace") << "Button2"
                               << "Edit2";
    QTest::newRow("year of birth") << "Button3"
                                   << "Edit3";
  }

  void TheArrowButtonsTakeTheMemosSelection() {
    QFETCH(QString, button);
    QFETCH(QString, edit);
    // Two header lines, so that a selection can run across a line end.
    TEredmForm form(Prefill(),
                    {Cp("Név: Őry Ödön"), Cp("Petőfi Gimnázium 2009")});
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* memo = form.findChild<QPlainTextEdit*>("Memo1");
    // Nothing selected: the field stays.
    QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
    // Without a selection, Button1 leaves the name and the other buttons leave the "-" of the
    // prefill.
    QCOMPARE(form.findChild<QLineEdit*>(edit)->text(),
             button == "Button1" ? QStringLiteral("Kiss Anna")
                                 : QStringLiteral("-"));
    // Builds a selection across the line end. The anchor goes after the five characters "Név: ".
    // Down and StartOfBlock move the end to the start of line two, and six more characters take in
    // "Petőfi".
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
    cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 6);
    // The buttons read the memo's own cursor, so the built selection has to be handed to it.
    memo->setTextCursor(cursor);
    QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
    // A selection over a line end comes in one line.
    QCOMPARE(form.findChild<QLineEdit*>(edit)->text(),
             QString::fromUtf8("Őry Ödön Petőfi"));
  }

  // Net is gross − 100 × errors, floored at zero. For example 1500 − 300 = 1200, 1200 − 500 = 700,
  // and 1200 − 1300 gives 0. A non-number in either figure ("x", or "12OO" written with letters)
  // leaves the net at 900.
  void LeavingTheFiguresRecomputesTheNet_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("net");
    QTest::newRow("gross") << "Edit4"
                           << "1500"
                           << "1200";
    QTest::newRow("errors") << "Edit5"
                            << "5"
                            << "700";
    QTest::newRow("more errors than gross") << "Edit5"
                                            << "13"
                                            << "0";
    QTest::newRow("errors not a number") << "Edit5"
                                         << "x"
                                         << "900";
    QTest::newRow("gross not a number") << "Edit4"
                                        << "12OO"
                                        << "900";
  }

  void LeavingTheFiguresRecomputesTheNet() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, net);
    TEredmForm form(Prefill(), {Cp("Nincs dolgozat fejléc")});
    // Focus changes reach the line edits only in an active window, so the test waits until the
    // window is active and not merely exposed.
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* edit = form.findChild<QLineEdit*>(field);
    edit->setFocus();
    // setText does not move focus away, so the field has not been left yet.
    edit->setText(typed);
    // Not yet: only leaving the field recomputes.
    QCOMPARE(form.findChild<QLineEdit*>("Edit6")->text(),
             QStringLiteral("900"));
    // Moving focus to Edit1 makes the edited field lose focus, and that triggers the recompute.
    form.findChild<QLineEdit*>("Edit1")->setFocus();
    QCOMPARE(form.findChild<QLineEdit*>("Edit6")->text(), net);
  }

  // On OK the name is cut to 50 characters and the year of birth to 20.
  void OkStoresTheFieldsWithinTheirCaps() {
    TEredmForm form(Prefill(), {});
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* name = form.findChild<QLineEdit*>("Edit1");
    auto* year = form.findChild<QLineEdit*>("Edit3");
    name->setText(QString(60, QLatin1Char('n')));
    year->setText(QString(25, QLatin1Char('9')));
    // BitBtn1 is OK and accepts the dialog. The caps are applied to what Entry() returns
    // afterwards.
    QTest::mouseClick(form.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.Entry().name, std::string(50, 'n'));
    QCOMPARE(form.Entry().birth_year, std::string(20, '9'));
  }

  // BitBtn2, the cancel button from the first test, rejects the dialog.
  void CancelRejects() {
    TEredmForm form(Prefill(), {});
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Rejected));
  }
};

}  // namespace billora

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(billora::EredmFormTest)
#include "eredm_form_test.moc"
