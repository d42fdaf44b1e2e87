// What reaches the editor other than by typing: paste, drops, undo.

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>

#include "shell/main_form.h"
#include "shell/prompter.h"
#include "typing/correction_switch.h"
#include "typing/editor_guard.h"
#include "typing/typing_controller.h"
#include "typing_test_support.h"

namespace billora {

using namespace typing_test;

class EditorGuardTest : public QObject {
  Q_OBJECT

 private slots:
  void PasteOnlyInTeacherMode_data() {
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<QString>("text");
    QTest::newRow("student") << false << "Alma";
    QTest::newRow("teacher") << true << "Almakorte";
  }

  void PasteOnlyInTeacherMode() {
    QFETCH(bool, teacher);
    QFETCH(QString, text);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.state().teacher_mode = teacher;
    Type(form, "Alma");
    QGuiApplication::clipboard()->setText(QStringLiteral("korte"));
    QTest::keyClick(form.Editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.Editor()->toPlainText(), text);
    form.typing().EditPaste();
    QCOMPARE(form.Editor()->toPlainText().size(), teacher ? 14 : 4);
    QVERIFY(prompter.shown().empty());
  }

  void DropOnlyInTeacherMode_data() {
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("student") << false << false;
    QTest::newRow("teacher") << true << true;
  }

  void DropOnlyInTeacherMode() {
    QFETCH(bool, teacher);
    QFETCH(bool, dropped);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.show();
    form.state().teacher_mode = teacher;
    Type(form, "Alma");
    QMimeData data;
    data.setText(QStringLiteral("korte"));
    QWidget* viewport = form.Editor()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QCOMPARE(enter.isAccepted(), dropped);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QCOMPARE(form.Editor()->toPlainText().contains(QStringLiteral("korte")), dropped);
  }

  void TheUndoHistoryStaysEmptyOutsideTeacherMode_data() {
    QTest::addColumn<bool>("teacher");
    QTest::newRow("student") << false;
    QTest::newRow("teacher") << true;
  }

  void TheUndoHistoryStaysEmptyOutsideTeacherMode() {
    QFETCH(bool, teacher);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.state().teacher_mode = teacher;
    Type(form, "Alma korte");
    QCOMPARE(form.Editor()->document()->isUndoAvailable(), teacher);
    form.Editor()->undo();
    QCOMPARE(form.Editor()->toPlainText() == QStringLiteral("Alma korte"), !teacher);
  }

  void TheContextMenuCannotPaste_data() {
    QTest::addColumn<bool>("teacher");
    QTest::newRow("student") << false;
    QTest::newRow("teacher") << true;
  }

  void TheContextMenuCannotPaste() {
    QFETCH(bool, teacher);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.state().teacher_mode = teacher;
    QGuiApplication::clipboard()->setText(QStringLiteral("korte"));
    CorrectionSwitch correction_switch(form);
    EditorGuard guard(form, correction_switch);
    std::unique_ptr<QMenu> menu = guard.ContextMenu(QPoint(5, 5));
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->objectName() == QLatin1String("edit-paste")) paste = action;
    }
    QVERIFY(paste != nullptr);
    QCOMPARE(paste->isEnabled(), teacher);
  }
};

}  // namespace billora

QTEST_MAIN(billora::EditorGuardTest)
#include "editor_guard_test.moc"
