// The countdown before an online writing: the numbers it shows, when it
// closes, and its texts in practice and competition.

#include "app/online/countdown_form.h"

#include <QLabel>
#include <QTest>
#include <vector>

namespace billora {

class CountdownFormTest : public QObject {
  Q_OBJECT

 private slots:
  void CountsFiveToZeroAndClosesAfterTheZero() {
    TCForm form(false, nullptr, 5);
    std::vector<int> shown;
    std::vector<bool> visible_while_shown;
    // The slot runs on each Counted signal while exec() is still running, so it records the count,
    // whether the dialog is still on screen at that moment, and that Label2 already shows the same
    // number when the signal is sent.
    connect(&form, &TCForm::Counted, this, [&](int count) {
      shown.push_back(count);
      visible_while_shown.push_back(form.isVisible());
      QCOMPARE(form.Label2()->text(), QString::number(count));
    });

    // exec() runs its own event loop, so every timer tick and the final close happen inside this
    // call; the third constructor argument, 5, is the count the form starts from.
    const int result = form.exec();

    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(shown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    // Six entries, one for each count from 5 down to 0, are all true: the zero is shown while the
    // form is still visible, and the form closes only after it.
    QCOMPARE(visible_while_shown, std::vector<bool>(6, true));
    QCOMPARE(form.Label2()->text(), QStringLiteral("0"));
    QVERIFY(!form.Timer1().isActive());
  }

  void TicksOncePerSecondByDefault() {
    TCForm form(false);
    QCOMPARE(form.Timer1().interval(), 1000);
  }

  void TextsOfPracticeAndCompetition_data() {
    QTest::addColumn<bool>("competition");
    QTest::addColumn<QString>("caption");
    QTest::newRow("practice") << false << QString::fromUtf8(" Gyakorlófeladat");
    QTest::newRow("competition")
        << true << QString::fromUtf8(" Versenyfeladat");
  }

  void TextsOfPracticeAndCompetition() {
    QFETCH(bool, competition);
    QFETCH(QString, caption);
    TCForm form(competition);
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Visszaszámlálás"));
    QCOMPARE(form.Caption()->text(), caption);
    QCOMPARE(form.Label1()->text(), QString::fromUtf8("Az időmérés indul: "));
    QCOMPARE(form.Label2()->text(), QStringLiteral("5"));
    QCOMPARE(form.Label3()->text(),
             QString::fromUtf8("A program leáll 30 másodperc szünet után"));
    // isVisibleTo is used because this form is never shown, so isVisible would be false for every
    // label.
    QCOMPARE(form.Label3()->isVisibleTo(&form), competition);
    QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::yellow));
  }
};

}  // namespace billora

QTEST_MAIN(billora::CountdownFormTest)
#include "countdown_form_test.moc"
