// The practice-text choosers: the titles shown, the text number of the
// chosen one and the ways to choose or cancel.

#include "app/online/practice_chooser.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/shell/qt_text.h"

namespace billora {
namespace {

// The second line is empty: the chooser leaves it out and the numbers count
// only the titles shown.
PracticeList ListWithAGap() {
  // Four lines with an empty one among them; the tests expect three titles, numbered 1 to 3 in the
  // order shown.
  return PracticeList{
      {"1. \xC1llatok", "", "2. Id\xF5j\xE1r\xE1s", "3. Utaz\xE1s"}};
}

}  // namespace

class PracticeChooserTest : public QObject {
  Q_OBJECT

 private slots:
  // One row per language: the factory must return that language's own dialog class, with a
  // matching object name, meta-object class name and window caption.
  void EachLanguageHasItsChooser_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("magyar")
        << int(TextLanguage::kHungarian) << "TESForm"
        << QString::fromUtf8(" Gyakorló feladat kiválasztása");
    QTest::newRow("angol")
        << int(TextLanguage::kEnglish) << "TEAForm"
        << QString::fromUtf8(" Angol nyelvű gyakorló feladat kiválasztása");
    QTest::newRow("nemet")
        << int(TextLanguage::kGerman) << "TENForm"
        << QString::fromUtf8(" Német nyelvű gyakorló feladat kiválasztása");
  }

  void EachLanguageHasItsChooser() {
    QFETCH(int, language);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // The data column holds an int, so it is cast back to TextLanguage here.
    const std::unique_ptr<TPracticeChooser> chooser = MakePracticeChooser(
        static_cast<TextLanguage>(language), ListWithAGap());
    QCOMPARE(chooser->objectName(), name);
    QCOMPARE(chooser->windowTitle(), caption);
    // The meta-object class name carries the namespace, so "billora::" goes in front of the
    // expected name.
    QCOMPARE(QString::fromLatin1(chooser->metaObject()->className()),
             QStringLiteral("billora::") + name);
  }

  void TheEmptyLineIsLeftOutAndNotCounted() {
    TESForm chooser(ListWithAGap());
    QListWidget* list = chooser.ListBox1();
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), ToQString("1. \xC1llatok"));
    QCOMPARE(list->item(1)->text(), ToQString("2. Id\xF5j\xE1r\xE1s"));
    QCOMPARE(list->item(2)->text(), ToQString("3. Utaz\xE1s"));
    // The first row is current from the start, yet TextNumber stays kNoPracticeText until a choice
    // is confirmed.
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(chooser.TextNumber(), kNoPracticeText);

    // Row 1 is the second shown title; with the empty line left out its text number is 2, not the
    // 3 its place in the raw list would give.
    list->setCurrentRow(1);
    // The dialog is shown first so the click reaches a visible button.
    chooser.show();
    QTest::mouseClick(chooser.BitBtn1(), Qt::LeftButton);

    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(chooser.TextNumber(), 2);
    QCOMPARE(chooser.PracticeTextTitle(), std::string("2. Id\xF5j\xE1r\xE1s"));
  }

  // Each way ends on a known row: OK keeps the starting row 0, the double click aims at row 2, and
  // one Down key from row 0 reaches row 1.
  void WaysToChoose_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("row");
    QTest::newRow("OK on the first title") << "ok" << 0;
    QTest::newRow("double click") << "double click" << 2;
    QTest::newRow("arrow down and Enter") << "enter" << 1;
  }

  void WaysToChoose() {
    QFETCH(QString, way);
    QFETCH(int, row);
    TEAForm chooser(ListWithAGap());
    chooser.show();
    QListWidget* list = chooser.ListBox1();
    if (way == QStringLiteral("ok")) {
      QTest::keyClick(chooser.BitBtn1(), Qt::Key_Space);
    } else if (way == QStringLiteral("double click")) {
      // The item's rectangle is in viewport coordinates, so its centre is where both clicks land;
      // the single click makes the row current before the double click confirms it.
      const QPoint centre = list->visualItemRect(list->item(row)).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    } else {
      QTest::keyClick(list, Qt::Key_Down);
      QTest::keyClick(list, Qt::Key_Return);
    }
    // Every way must close the dialog as accepted, with a text number one above the row: row 2
    // gives text 3.
    QVERIFY(!chooser.isVisible());
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(chooser.TextNumber(), row + 1);
    // ShownTitles drops the empty line, so its index matches the list row.
    QCOMPARE(chooser.PracticeTextTitle(), ListWithAGap().ShownTitles()[row]);
  }

  // Both the cancel button and Escape on the list must reject the dialog.
  void CancelChoosesNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Megse") << false;
    QTest::newRow("Escape") << true;
  }

  void CancelChoosesNothing() {
    QFETCH(bool, escape);
    TENForm chooser(ListWithAGap());
    chooser.show();
    if (escape) {
      QTest::keyClick(chooser.ListBox1(), Qt::Key_Escape);
    } else {
      QTest::mouseClick(chooser.BitBtn2(), Qt::LeftButton);
    }
    QVERIFY(!chooser.isVisible());
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
    QCOMPARE(chooser.TextNumber(), kNoPracticeText);
    QVERIFY(chooser.PracticeTextTitle().empty());
  }

  // A list of nothing but empty lines shows no titles; the OK button is disabled, and calling its
  // handler directly must still neither close the dialog nor set a number.
  void AnEmptyListOffersNothingToChoose() {
    TESForm chooser(PracticeList{{"", ""}});
    chooser.show();
    QCOMPARE(chooser.ListBox1()->count(), 0);
    QVERIFY(!chooser.BitBtn1()->isEnabled());
    chooser.BitBtn1Click();
    QVERIFY(chooser.isVisible());
    QCOMPARE(chooser.TextNumber(), kNoPracticeText);
  }
};

}  // namespace billora

QTEST_MAIN(billora::PracticeChooserTest)
#include "practice_chooser_test.moc"
