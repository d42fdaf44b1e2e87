// What reaches the editor other than by typing: paste, drops, undo.

#include "app/typing/editor_guard.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/typing/correction_switch.h"
#include "app/typing/typing_controller.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

using namespace typing_test;

// Each slot builds its own form with a ScriptedPrompter and sets teacher_mode before typing, so
// every data row compares a student form with a teacher form on one route into the editor that is
// not a typed key.
class EditorGuardTest : public QObject {
  Q_OBJECT

 private slots:
  // The clipboard holds "korte" after "Alma" is typed. A student keeps the four letters, and a
  // teacher gets 4 + 5 = 9 letters, "Almakorte".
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
    // The key route: Ctrl+V goes through the editor's own key handling.
    QTest::keyClick(form.Editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.Editor()->toPlainText(), text);
    // The command route: a second paste through the typing controller. A teacher's text grows from
    // 9 to 14 letters, and a student's stays at 4.
    form.typing().EditPaste();
    QCOMPARE(form.Editor()->toPlainText().size(), teacher ? 14 : 4);
    // A refused paste shows no message; it is ignored silently.
    QVERIFY(prompter.shown().empty());
  }

  // In a student row the drag is not accepted and the text stays without "korte". In a teacher row
  // both happen.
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
    // Drag events are sent to the viewport, where a QTextEdit handles them, not to the editor
    // widget itself.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QCOMPARE(enter.isAccepted(), dropped);
    // The drop is sent even when the enter was refused, so the check below also proves that a
    // forced drop changes nothing for a student.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QCOMPARE(form.Editor()->toPlainText().contains(QStringLiteral("korte")),
             dropped);
  }

  // A student's undo stack stays empty, so undo() leaves "Alma korte" as typed. A teacher's stack
  // has the typing, so undo changes the text.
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
    QCOMPARE(form.Editor()->toPlainText() == QStringLiteral("Alma korte"),
             !teacher);
  }

  // The menu a right click opens over a selection, with the names of its
  // items; `act` runs while it is open.
  static QStringList OpenContextMenu(TMainForm& form,
                                     const std::function<void(QMenu&)>& act) {
    // The lambda writes into this local by reference. The processEvents call below makes the timer
    // fire before the list is returned.
    QStringList names;
    // A zero-delay timer runs once control reaches an event loop. That happens inside the menu's
    // own loop if the event handler blocks, or at processEvents otherwise. Either way the menu is
    // the active popup by then.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // If no popup opened, the list stays empty and act never runs.
      if (menu == nullptr) return;
      for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) names << action->objectName();
      }
      // act runs before close, so an item it triggers works on the editor while the menu is still
      // up.
      act(*menu);
      menu->close();
    });
    QWidget* viewport = form.Editor()->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            viewport->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(viewport, &event);
    // The editor's own menu (teacher mode) pops up without waiting.
    QApplication::processEvents();
    return names;
  }

  // Returns the first item with that object name, or nullptr when the menu has no such item.
  static QAction* Item(QMenu& menu, const char* name) {
    for (QAction* action : menu.actions()) {
      if (action->objectName() == QLatin1String(name)) return action;
    }
    return nullptr;
  }

  // The correction keys do not bring back the editing items for a student. The middle row checks
  // exactly this.
  void TheContextMenuChangesNothingOutsideTeacherMode_data() {
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<bool>("correction_keys");
    QTest::newRow("student") << false << false;
    QTest::newRow("student with the correction keys") << false << true;
    QTest::newRow("teacher") << true << false;
  }

  void TheContextMenuChangesNothingOutsideTeacherMode() {
    QFETCH(bool, teacher);
    QFETCH(bool, correction_keys);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.show();
    form.state().teacher_mode = teacher;
    form.state().correction_keys_on = correction_keys;
    Type(form, "sarga sarga");
    // Taken before the menu opens, so the end of the test can show that no menu item changes the
    // keystroke count.
    const int keystrokes = form.state().current_keystrokes;
    // Typing made "Sarga sarga". The selection runs from 5 to the end, which is " sarga".
    QTextCursor selection(form.Editor()->document());
    selection.setPosition(5);
    selection.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    form.Editor()->setTextCursor(selection);
    // The clipboard is filled so that a paste item, if one were offered, would have something to
    // insert.
    QGuiApplication::clipboard()->setText(QStringLiteral("korte"));

    // A teacher's menu has cut, which removes " sarga" and leaves "Sarga". A student's menu has no
    // cut, so select-all runs instead, and that changes only the selection.
    const QStringList names = OpenContextMenu(form, [](QMenu& menu) {
      if (QAction* cut = Item(menu, "edit-cut")) {
        cut->trigger();
      } else if (QAction* all = Item(menu, "select-all")) {
        all->trigger();
      }
    });
    // Each of the five items that change the text is listed exactly in the teacher rows.
    for (const char* changing :
         {"edit-undo", "edit-redo", "edit-cut", "edit-paste", "edit-delete"}) {
      QCOMPARE(names.contains(QLatin1String(changing)), teacher);
    }
    // Copy changes nothing, so every row offers it.
    QVERIFY(names.contains(QStringLiteral("edit-copy")));
    QCOMPARE(form.Editor()->toPlainText(),
             teacher ? QStringLiteral("Sarga") : QStringLiteral("Sarga sarga"));
    // Even the teacher's cut leaves the count as it was.
    QCOMPARE(form.state().current_keystrokes, keystrokes);
    QVERIFY(prompter.shown().empty());
  }

  // A change the rules did not see (as a drag or a menu of another make
  // would do it) is put back at the next button press, silently.
  void AMousePressPutsTheSnapshotBack_data() {
    // With the correction keys off the snapshot comes back in full. With them on, the cut text
    // stays as it is.
    QTest::addColumn<bool>("correction_keys");
    QTest::addColumn<QString>("after");
    QTest::newRow("locked") << false << QStringLiteral("Sarga sarga");
    QTest::newRow("correction keys") << true << QStringLiteral("Sarga");
  }

  void AMousePressPutsTheSnapshotBack() {
    QFETCH(bool, correction_keys);
    QFETCH(QString, after);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.show();
    form.state().correction_keys_on = correction_keys;
    Type(form, "sarga sarga");
    // The snapshot is the text before the cut, marked valid, so the guard has something to
    // restore.
    form.state().text_snapshot = Cp("Sarga sarga");
    form.state().snapshot_valid = true;
    // The cut goes straight through a QTextCursor, past every key and menu handler.
    QTextCursor cut(form.Editor()->document());
    cut.setPosition(5);
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    QTest::mousePress(form.Editor()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(5, 5));
    // Checked between press and release: the restore happens on the press itself.
    QCOMPARE(form.Editor()->toPlainText(), after);
    QTest::mouseRelease(form.Editor()->viewport(), Qt::LeftButton,
                        Qt::NoModifier, QPoint(5, 5));
    QVERIFY(prompter.shown().empty());
  }
};

}  // namespace billora

// QTEST_MAIN gives the test its main() and application object. The moc include is needed because
// the Q_OBJECT class sits in this .cpp.
QTEST_MAIN(billora::EditorGuardTest)
#include "editor_guard_test.moc"
