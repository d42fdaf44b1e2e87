// THibaForm: the dialog in which a teacher overrules a row's error count.

#include "app/measures/hiba_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "app/shell/qt_text.h"

namespace billora {

// Each slot builds its own THibaForm from a row number and the old count as text, opens it and
// finds the widgets by object name.
class HibaFormTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsTheRowAndTheOldCountWithTheFocusOnCancel() {
    THibaForm form(12, "3");
    form.open();
    // open() does not block, so the test waits until the window is exposed before reading widgets
    // and focus.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Hiba korrekció - 12. sor"));
    QCOMPARE(form.findChild<QLineEdit*>("EHin")->text(), QStringLiteral("3"));
    QCOMPARE(form.findChild<QSpinBox*>("EHout")->value(), 3);
    QCOMPARE(form.findChild<QSpinBox*>("EHout")->minimum(), 0);
    QCOMPARE(form.findChild<QLabel*>("Label1")->text(), QStringLiteral("Hiba"));
    QCOMPARE(form.findChild<QLabel*>("Label2")->text(),
             QString::fromUtf8("Helyesbítve"));
    QCOMPARE(form.findChild<QPushButton*>("BitBtn2")->text(),
             QString::fromUtf8("Mégse"));
    QCOMPARE(form.focusWidget(), form.findChild<QPushButton*>("BitBtn2"));
    // With nothing changed, NewLineErrors gives back the old count "3" as text.
    QCOMPARE(form.NewLineErrors(), "3");
  }

  void ChangingTheCountMovesTheFocusToOkAndOkTakesIt() {
    THibaForm form(4, "3");
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Setting the spin box from 3 to 1 should move the focus from Cancel to Ok, so the click on Ok
    // accepts; OldLineErrors still gives the constructor's "3".
    form.findChild<QSpinBox*>("EHout")->setValue(1);
    auto* ok = form.findChild<QPushButton*>("BitBtn1");
    QCOMPARE(form.focusWidget(), ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.OldLineErrors(), "3");
    QCOMPARE(form.NewLineErrors(), "1");
  }

  void CancelRejects() {
    THibaForm form(4, "0");
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Even after the count changes, clicking BitBtn2 (Cancel) must leave the dialog rejected.
    form.findChild<QSpinBox*>("EHout")->setValue(2);
    QTest::mouseClick(form.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Rejected));
  }
};

}  // namespace billora

QTEST_MAIN(billora::HibaFormTest)
#include "hiba_form_test.moc"
