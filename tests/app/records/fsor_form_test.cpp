// The exercise dialog on its own: which items are ticked, the next
// exercise, the caption after a click, and OK with nothing left to do.

#include "app/records/fsor_form.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/shell/qt_text.h"

namespace billora {

class FsorFormTest : public QObject {
  Q_OBJECT

 private slots:
  void FirstExerciseToDoIsNextAndSelected() {
    // Each item is a label, a done flag and its last result. An item is ticked when it is not
    // done, so 1.2 is the first to do: it is shown in Label2 and selected. With false as the third
    // argument, BitBtn3 is disabled.
    TFsorForm form({{"1.1", true, "  Le\xFCt\xE9s-hiba: 17/18-0"},
                    {"1.2", false, "  Le\xFCt\xE9s-hiba: 27/28-3"},
                    {"1.3", false, "---"}},
                   "fs1", false);
    QCOMPARE(form.windowTitle(), QStringLiteral("fs1"));
    QCOMPARE(form.Ticked(), (std::vector<bool>{false, true, true}));
    QCOMPARE(form.Label2()->text(), QStringLiteral("1.2"));
    QCOMPARE(form.CheckListBox1()->currentRow(), 1);
    QVERIFY(!form.BitBtn3()->isEnabled());

    // A click shows that exercise's last result in the caption.
    QListWidget* list = form.CheckListBox1();
    list->setCurrentRow(1);
    // setCurrentRow does not emit itemClicked, so the click is emitted by hand.
    emit list->itemClicked(list->item(1));
    QCOMPARE(form.windowTitle(), QString::fromUtf8("  Leütés-hiba: 27/28-3"));

    // Unticking 1.2 by hand makes 1.3 the one to start.
    list->item(1)->setCheckState(Qt::Unchecked);
    // OK starts the first item that is still ticked.
    form.BitBtn1()->click();
    QCOMPARE(form.result(), int{QDialog::Accepted});
    QCOMPARE(form.chosen_label(), std::string("1.3"));
  }

  void OkWithEverythingDoneRepeatsTheSelectedExercise() {
    // With everything done, Label2 stays empty, and OK repeats the selected item and ticks it
    // again.
    TFsorForm form({{"1.1", true, "a"}, {"1.2", true, "b"}}, "fs1", true);
    QCOMPARE(form.Label2()->text(), QString());
    form.CheckListBox1()->setCurrentRow(1);
    form.BitBtn1()->click();
    QCOMPARE(form.chosen_label(), std::string("1.2"));
    QCOMPARE(form.Ticked(), (std::vector<bool>{false, true}));
  }

  void OkWithNothingAtAllChosenStartsNoExercise() {
    TFsorForm form({{"1.1", true, "a"}}, "fs1", true);
    // Neither a selection nor a current row: OK still accepts, with no label.
    form.CheckListBox1()->clearSelection();
    form.CheckListBox1()->setCurrentRow(-1);
    form.BitBtn1()->click();
    QCOMPARE(form.result(), int{QDialog::Accepted});
    QVERIFY(form.chosen_label().empty());
  }

  void ButtonsGiveTheirResults() {
    // BitBtn2 rejects. BitBtn3, enabled when the third argument is true, ends the dialog with the
    // kFsorMaiMunka result.
    TFsorForm exit({{"1.1", false, "---"}}, "fs1", true);
    exit.BitBtn2()->click();
    QCOMPARE(exit.result(), int{QDialog::Rejected});
    QVERIFY(exit.chosen_label().empty());
    TFsorForm today({{"1.1", false, "---"}}, "fs1", true);
    QCOMPARE(today.BitBtn3()->text(), QStringLiteral("&Mai munka"));
    QCOMPARE(today.BitBtn2()->text(), QString::fromUtf8("Kilépés"));
    today.BitBtn3()->click();
    QCOMPARE(today.result(), kFsorMaiMunka);
  }
};

}  // namespace billora

QTEST_MAIN(billora::FsorFormTest)
#include "fsor_form_test.moc"
