// The correction-key switch and the modified mark.

#include <QAction>
#include <QTest>
#include <QTextEdit>

#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/typing/typing_controller.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

using namespace typing_test;

class CorrectionSwitchTest : public QObject {
  Q_OBJECT

 private:
  // Finds the toolbar action by its object name among the form's children. The result is null if
  // no child has that name, which the first test checks.
  static QAction* Button(TMainForm& form) {
    return form.findChild<QAction*>(QStringLiteral("ToolButton5"));
  }

 private slots:
  // The toolbar button and the menu item SetJavBillItem drive the same correction_keys_on flag.
  // Triggering either one updates the item's check mark and the button's tooltip.
  void TheSwitchTogglesTheKeysAndShowsIt() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    QAction* item = form.ActionNamed(QStringLiteral("SetJavBillItem"));
    QAction* button = Button(form);
    QVERIFY(button != nullptr);
    QVERIFY(!form.state().correction_keys_on);
    QCOMPARE(button->toolTip(), QString::fromUtf8("Javítóbillentyűk letiltva"));
    QVERIFY(!item->isChecked());

    button->trigger();
    QVERIFY(form.state().correction_keys_on);
    QVERIFY(item->isChecked());
    QCOMPARE(button->toolTip(), QString::fromUtf8("Javítóbillentyűk aktívak"));
    QCOMPARE(button->statusTip(),
             QString::fromUtf8(" Javítóbillentyűk ki- és bekapcsolása"));

    item->trigger();
    QVERIFY(!form.state().correction_keys_on);
    QVERIFY(!item->isChecked());
    QCOMPARE(button->toolTip(), QString::fromUtf8("Javítóbillentyűk letiltva"));
  }

  // Typing marks the text modified and shows "Módosítva" in panel 1, which disables both controls.
  // Triggers sent to them while disabled leave the keys off.
  void TheSwitchIsLockedOnceTheTextIsModified() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    QAction* item = form.ActionNamed(QStringLiteral("SetJavBillItem"));
    Type(form, "Alma");
    QCOMPARE(form.PanelText(1), Cp("Módosítva "));
    QVERIFY(!item->isEnabled());
    QVERIFY(!Button(form)->isEnabled());
    Button(form)->trigger();
    item->trigger();
    QVERIFY(!form.state().correction_keys_on);

    // Clearing the document's modified flag alone is not enough. ShowModified(false) is what
    // empties the panel and enables both controls again.
    form.Editor()->document()->setModified(false);
    form.typing().ShowModified(false);
    QCOMPARE(form.PanelText(1), std::string());
    QVERIFY(item->isEnabled());
    QVERIFY(Button(form)->isEnabled());
  }

  void AnUnmodifiedTextFreesTheSwitchOnlyForStudentsWritingAWork_data() {
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<bool>("read_only_view");
    QTest::addColumn<bool>("freed");
    QTest::newRow("student") << false << false << true;
    QTest::newRow("teacher") << true << false << false;
    QTest::newRow("read-only view") << false << true << false;
  }

  // The text is marked modified before the modes are set, so that ShowModified(false) is the call
  // that decides whether the switch is freed. Only a student who is not in a read-only view gets
  // the item enabled again.
  void AnUnmodifiedTextFreesTheSwitchOnlyForStudentsWritingAWork() {
    QFETCH(bool, teacher);
    QFETCH(bool, read_only_view);
    QFETCH(bool, freed);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.typing().ShowModified(true);
    form.state().teacher_mode = teacher;
    form.state().read_only_view = read_only_view;
    form.typing().ShowModified(false);
    QCOMPARE(form.ActionNamed(QStringLiteral("SetJavBillItem"))->isEnabled(),
             freed);
    QCOMPARE(form.PanelText(1), std::string());
  }
};

}  // namespace billora

QTEST_MAIN(billora::CorrectionSwitchTest)
#include "correction_switch_test.moc"
