// The parts of the main window a student sees before typing: Qt's own
// buttons and dialogs in Hungarian, the toolbar's pictures and hints, and
// the font box naming the font the editor is really drawn in.

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_translations.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/writing_aids.h"

namespace billora {

class WindowPartsTest : public QObject {
  Q_OBJECT

 private slots:
  // This runs once before all tests. Installing the Qt translations on the application makes Qt's
  // own buttons and labels take Hungarian texts.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(InstallQtTranslations(*QCoreApplication::instance()));
  }

  void MessageBoxButtonsSpeakHungarian() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Billora"),
                    QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The ampersand is stripped before comparing, so only the words count, not where the shortcut
    // letter sits.
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')),
             QStringLiteral("Igen"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')),
             QStringLiteral("Nem"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')),
             QString::fromUtf8("Mégse"));
  }

  // The program's own file dialog (not the platform's), as the document
  // commands open it.
  void FileDialogSpeaksHungarian() {
    QFileDialog dialog(nullptr, QStringLiteral("Megnyitás"));
    // Qt's widget dialog is used, so its labels exist as QLabel children that can be searched. On
    // failure the message lists every label, joined by bars.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
      labels << label->text();
    QVERIFY2(!labels.contains(QStringLiteral("Look in:")),
             qPrintable(labels.join('|')));
    QVERIFY2(!labels.contains(QStringLiteral("File &name:")),
             qPrintable(labels.join('|')));
    QVERIFY2(labels.contains(QString::fromUtf8("Keresés itt:")),
             qPrintable(labels.join('|')));
    QVERIFY2(labels.contains(QString::fromUtf8("Fájl &neve:")),
             qPrintable(labels.join('|')));
    const auto* box = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(box != nullptr);
    QCOMPARE(
        box->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
        QString::fromUtf8("Mégse"));
  }

  // There is one row per toolbar action, named by the action's objectName.
  void ToolbarButtonsHavePictures_data() {
    QTest::addColumn<QString>("button");
    for (const char* name : {"LeftAlign", "CenterAlign", "RightAlign",
                             "BulletsButton", "ToolButton3"}) {
      QTest::newRow(name) << QString::fromLatin1(name);
    }
  }
  void ToolbarButtonsHavePictures() {
    QFETCH(QString, button);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    // Actions are found by objectName below the toolbar named "StandardToolBar".
    auto* bar = form.findChild<QToolBar*>(QStringLiteral("StandardToolBar"));
    QVERIFY(bar != nullptr);
    QAction* action = bar->findChild<QAction*>(button);
    QVERIFY(action != nullptr);
    QVERIFY(!action->icon().isNull());
    // A non-null icon must also give a real pixmap at toolbar size.
    QVERIFY(!action->icon().pixmap(24, 24).isNull());
    // A picture, not a bare letter, and a tooltip in words.
    QVERIFY(action->toolTip().size() > 1);
  }

  // The stopwatch button shows a stopwatch at rest and another one running,
  // never the style's stop cross or play triangle.
  void StopwatchButtonShowsAStopwatch() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    auto* bar = form.findChild<QToolBar*>(QStringLiteral("StandardToolBar"));
    QAction* button = bar->findChild<QAction*>(QStringLiteral("ToolButton3"));
    // Icons are turned into 24 × 24 images, so the comparisons below are pixel by pixel.
    auto image = [](const QIcon& icon) {
      return icon.pixmap(24, 24).toImage();
    };
    const QImage cross =
        image(form.style()->standardIcon(QStyle::SP_BrowserStop));
    const QImage play = image(form.style()->standardIcon(QStyle::SP_MediaPlay));
    // The icon is read right after each of the two calls. This shows that each call leaves its own
    // picture on the button.
    form.aids().stopwatch().StopperAlapKep();
    const QImage resting = image(button->icon());
    form.aids().stopwatch().StopperMerKep();
    const QImage running = image(button->icon());
    QVERIFY(!resting.isNull() && !running.isNull());
    QVERIFY(resting != cross && resting != play);
    QVERIFY(running != cross && running != play);
    QVERIFY(running != resting);
  }

  void NoHintShowsItsPipe() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    auto* bar = form.findChild<QToolBar*>(QStringLiteral("StandardToolBar"));
    QVERIFY(bar != nullptr);
    int hinted = 0;
    // Every action is checked, not only those named below. Actions with a status tip are counted,
    // and at least six must have one.
    for (const QAction* action : bar->actions()) {
      QVERIFY2(!action->toolTip().contains(QLatin1Char('|')),
               qPrintable(action->toolTip()));
      QVERIFY2(!action->statusTip().contains(QLatin1Char('|')),
               qPrintable(action->statusTip()));
      if (!action->statusTip().isEmpty()) ++hinted;
    }
    // The sound button's tooltip and status tip are checked word for word.
    QCOMPARE(bar->findChild<QAction*>(QStringLiteral("HangBtn"))->toolTip(),
             QStringLiteral("Hang"));
    QCOMPARE(bar->findChild<QAction*>(QStringLiteral("HangBtn"))->statusTip(),
             QString::fromUtf8("Hangjelzés ki- és bekapcsolása"));
    QCOMPARE(bar->findChild<QAction*>(QStringLiteral("ToolButton3"))->toolTip(),
             QStringLiteral("Stopper"));
    QVERIFY(hinted >= 6);
  }

  // "Courier New" is not installed here: the box names the face that is
  // drawn for it, never an unrelated first entry of the list.
  void FontBoxNamesTheEditorsRealFont() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    form.show();
    QTextEdit* editor = form.Editor();
    editor->setFocus();
    // Text is typed with focus, so the editor's current font is the one it really draws with.
    editor->insertPlainText(QStringLiteral("alma"));
    const auto* box = form.findChild<QComboBox*>(QStringLiteral("FontName"));
    QVERIFY(box != nullptr);
    // QFontInfo gives the family actually chosen for the requested font. The box must show that
    // family, not the name that was asked for.
    const QString drawn = QFontInfo(editor->currentFont()).family();
    QCOMPARE(box->currentText(), drawn);
    QVERIFY(!box->currentText().contains(QStringLiteral("Math")));
  }
};

}  // namespace billora

QTEST_MAIN(billora::WindowPartsTest)
#include "window_parts_test.moc"
