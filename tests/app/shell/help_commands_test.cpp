// The settings and help menus' small windows as the main window runs them:
// the margin dialog and what applying it does to the typing area, the
// posture help, the program description in the editor and the about box.

#include "app/shell/help_commands.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <optional>

#include "app/shell/about_box.h"
#include "app/shell/margo_form.h"
#include "app/shell/web_form.h"
#include "app/typing/typing_controller.h"
#include "engine/records/typing_width.h"
#include "engine/shell/document_title.h"
#include "engine/shell/storage_layout.h"
#include "engine/text/display_lines.h"
#include "tests/app/shell/document_test_support.h"

namespace billora {

using document_test::Cp;
using document_test::ReadBytes;
using document_test::ShownTexts;
using document_test::Window;
using document_test::WriteBytes;

namespace {

// The help commands owned by the main form, whose exec hooks the tests replace.
HelpCommands& Help(Window& window) { return window.form().help(); }

void Trigger(Window& window, const char* action) {
  window.form().ActionNamed(QString::fromLatin1(action))->trigger();
}

// Reads the text of the margin box for one side.
QString Box(const TMargoForm& form, TMargoForm::Side side) {
  return form.Box(side)->text();
}

// The description document as the program ships it.
std::string ShippedDescription() {
  // Reads the shipped description from its place relative to the test data folder; a missing file
  // gives an empty string, which a test rejects.
  return ReadBytes(std::string(BILLORA_TEST_DATA) +
                   "/../../app/resources/INF_BQ.rtf");
}

}  // namespace

class HelpCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each exec hook stands in for running the modal dialog: it records the window title and returns
  // a result at once, so no test blocks.
  void MenuItemsOpenTheirWindows() {
    Window window;
    // Points the data root at the temporary folder so the description is looked up only there.
    window.state().startup.layout.data_root = window.Folder();
    HelpCommands& help = Help(window);
    QStringList opened;
    help.exec_margo = [&](TMargoForm& form) {
      opened << form.windowTitle();
      return int(QDialog::Rejected);
    };
    help.exec_web = [&](TWebForm& form) {
      opened << form.windowTitle();
      return int(QDialog::Rejected);
    };
    help.exec_about = [&](TAboutBox& box) {
      opened << box.windowTitle();
      return int(QDialog::Accepted);
    };
    Trigger(window, "MargoItem");
    Trigger(window, "TestTartItem");
    Trigger(window, "About");
    QCOMPARE(opened, (QStringList{QString::fromUtf8("Margóállítás"),
                                  QString::fromUtf8("A helyes testtartás"),
                                  QString::fromUtf8("Névjegy")}));
    // The description has no dialog; it loads into the editor and retitles the main window.
    Trigger(window, "Ismertet");
    QCOMPARE(window.form().windowTitle(), QString::fromUtf8("Ismertető"));
  }

  void MarginDialogShowsTheMarginsAndMovesItsCounters() {
    Window window;
    // Given as left, right, top and bottom, as the box checks below show; 3.46 is shown as " 3,5"
    // and counted as 35, in tenths.
    window.state().page_margins = {2.5, 2.0, 1.2, 3.46};
    std::optional<int> counter_at_start;
    Help(window).exec_margo = [&](TMargoForm& form) {
      // QCOMPARE returns from the enclosing function when it fails, so the checks run in an inner
      // void lambda and the hook still cancels and returns a result.
      [&] {
        QCOMPARE(Box(form, TMargoForm::kTop), QStringLiteral(" 1,2"));
        QCOMPARE(Box(form, TMargoForm::kLeft), QStringLiteral(" 2,5"));
        QCOMPARE(Box(form, TMargoForm::kRight), QStringLiteral(" 2,0"));
        QCOMPARE(Box(form, TMargoForm::kBottom), QStringLiteral(" 3,5"));
        counter_at_start = form.Counter(TMargoForm::kBottom);
        QCOMPARE(form.Counter(TMargoForm::kLeft), 25);

        // The counter steps by tenths, from either button or an arrow key.
        form.SetCounter(TMargoForm::kLeft, 30);
        QCOMPARE(Box(form, TMargoForm::kLeft), QStringLiteral(" 3,0"));
        // Five clicks step the right margin from 20 tenths to 25.
        for (int i = 0; i < 5; ++i) form.UpButton(TMargoForm::kRight)->click();
        QCOMPARE(Box(form, TMargoForm::kRight), QStringLiteral(" 2,5"));
        // The Down arrow in the top box steps 12 tenths down to 11.
        QTest::keyClick(form.Box(TMargoForm::kTop), Qt::Key_Down);
        QCOMPARE(Box(form, TMargoForm::kTop), QStringLiteral(" 1,1"));
        QCOMPARE(form.Counter(TMargoForm::kTop), 11);

        // It stops at 0 and 200.
        form.SetCounter(TMargoForm::kBottom, 1);
        // From 1, two steps down stop at 0 instead of going negative.
        form.DownButton(TMargoForm::kBottom)->click();
        form.DownButton(TMargoForm::kBottom)->click();
        QCOMPARE(Box(form, TMargoForm::kBottom), QStringLiteral(" 0,0"));
        // 250 is clamped to 200, shown as " 20,0".
        form.SetCounter(TMargoForm::kBottom, 250);
        QCOMPARE(Box(form, TMargoForm::kBottom), QStringLiteral(" 20,0"));
        QCOMPARE(form.Counter(TMargoForm::kBottom), 200);

        // Once shown, the dialog starts with focus on Cancel.
        form.show();
        QCOMPARE(form.focusWidget(),
                 static_cast<QWidget*>(form.CancelButton()));
      }();
      form.CancelButton()->click();
      return form.result();
    };
    Trigger(window, "MargoItem");
    QCOMPARE(counter_at_start, std::optional<int>(35));
    // Cancelled: nothing changed.
    QVERIFY(window.state().page_margins == (PageMargins{2.5, 2.0, 1.2, 3.46}));
  }

  void ApplyingSetsTheMarginsAndTheTypingWidthFollows() {
    Window window;
    QTextEdit* editor = window.editor();
    // With default margins the wrap width is the calibrated typing width.
    QCOMPARE(editor->lineWrapColumnOrWidth(), kTypingWidth);
    Help(window).exec_margo = [&](TMargoForm& form) {
      // The left margin comes from the counter (30 gives 3.0) and the right from text typed in its
      // box; top and bottom keep their 2.5.
      form.SetCounter(TMargoForm::kLeft, 30);
      form.Box(TMargoForm::kRight)->setText(QStringLiteral(" 2,5"));
      form.ApplyButton()->click();
      return form.result();
    };
    Trigger(window, "MargoItem");
    const PageMargins applied{3.0, 2.5, 2.5, 2.5};
    // Applying stores the margins from the boxes in left, right, top, bottom order.
    QVERIFY(window.state().page_margins == applied);
    // One centimetre more than the calibrated 4.5 takes 33 points: five
    // characters of the typing font.
    QCOMPARE(TypingWidthFor(applied), kTypingWidth - 5);
    QCOMPARE(editor->lineWrapColumnOrWidth(), kTypingWidth - 5);
  }

  void BoxesThatAreNotNumbersKeepTheirMargins() {
    Window window;
    window.state().page_margins = {2.5, 2.0, 1.0, 1.0};
    Help(window).exec_margo = [&](TMargoForm& form) {
      // "abc", an empty box and " 3.5 cm" keep the old top, right and bottom; "1,5" without the
      // leading space is read as 1.5.
      form.Box(TMargoForm::kTop)->setText(QStringLiteral("abc"));
      form.Box(TMargoForm::kLeft)->setText(QStringLiteral("1,5"));
      form.Box(TMargoForm::kRight)->setText(QString());
      form.Box(TMargoForm::kBottom)->setText(QStringLiteral(" 3.5 cm"));
      form.ApplyButton()->click();
      return form.result();
    };
    Trigger(window, "MargoItem");
    QVERIFY(window.state().page_margins == (PageMargins{1.5, 2.0, 1.0, 1.0}));
    // The typing width depends on the left and right margins only.
    QCOMPARE(window.editor()->lineWrapColumnOrWidth(),
             TypingWidthFor({1.5, 2.0}));
  }

  void RestoreBringsBackTheProgramsDefaults() {
    Window window;
    window.state().page_margins = {1.5, 1.0, 0.5, 0.7};
    // Starts from narrow margins so that Restore has something to undo.
    Help(window).exec_margo = [&](TMargoForm& form) {
      form.show();
      [&] {
        QCOMPARE(form.Counter(TMargoForm::kLeft), 15);
        // Restore fills the boxes and counters with the defaults 2.5, 2.5, 2.0 and 2.5 for top,
        // left, right and bottom, and moves focus to Apply.
        form.RestoreButton()->click();
        QCOMPARE(Box(form, TMargoForm::kTop), QStringLiteral(" 2,5"));
        QCOMPARE(Box(form, TMargoForm::kLeft), QStringLiteral(" 2,5"));
        QCOMPARE(Box(form, TMargoForm::kRight), QStringLiteral(" 2,0"));
        QCOMPARE(Box(form, TMargoForm::kBottom), QStringLiteral(" 2,5"));
        QCOMPARE(form.Counter(TMargoForm::kTop), 25);
        QCOMPARE(form.Counter(TMargoForm::kLeft), 25);
        QCOMPARE(form.Counter(TMargoForm::kRight), 20);
        QCOMPARE(form.Counter(TMargoForm::kBottom), 25);
        QCOMPARE(form.focusWidget(), static_cast<QWidget*>(form.ApplyButton()));
      }();
      form.ApplyButton()->click();
      return form.result();
    };
    Trigger(window, "MargoItem");
    // Applying the defaults gives a value equal to a default-built PageMargins.
    QVERIFY(window.state().page_margins == PageMargins{});
    QCOMPARE(window.editor()->lineWrapColumnOrWidth(), kTypingWidth);
  }

  void ApplyingKeepsTheModifiedMarkOnlyOfATypedText() {
    // Rows: an empty editor loses the modified mark, an unmodified text stays unmodified, and a
    // modified typed text keeps it.
    const struct {
      const char* text;
      bool modified;
      bool still_modified;
    } rows[] = {
        {"", true, false},  // an empty editor is never modified
        {"Kedves Anna!", false, false},
        {"Kedves Anna!", true, true},
    };
    for (const auto& row : rows) {
      Window window;
      window.PutText(row.text);
      window.editor()->document()->setModified(row.modified);
      // Sets panel 1 to match the document's modified flag before applying.
      window.form().typing().ShowModified(row.modified);
      // The caret starts at the beginning; after applying it must be at the end.
      window.editor()->moveCursor(QTextCursor::Start);
      Help(window).exec_margo = [](TMargoForm& form) {
        form.SetCounter(TMargoForm::kLeft, 15);
        form.SetCounter(TMargoForm::kRight, 10);
        // Calls Apply directly instead of clicking the button.
        form.Apply();
        return form.result();
      };
      Trigger(window, "MargoItem");
      QCOMPARE(window.editor()->document()->isModified(), row.still_modified);
      // Panel 1 shows the modified mark, so it is empty exactly when the text is not modified.
      QCOMPARE(window.form().PanelText(1).empty(), !row.still_modified);
      QVERIFY(window.editor()->textCursor().atEnd());
      QCOMPARE(window.editor()->lineWrapColumnOrWidth(),
               TypingWidthFor({1.5, 1.0}));
    }
  }

  void DescriptionWithoutItsFileWarnsAndKeepsTheText() {
    Window window;
    // The data root is the empty temporary folder, so INF_BQ.rtf is missing.
    window.state().startup.layout.data_root = window.Folder();
    window.PutText("Kedves Anna!");
    window.editor()->document()->setModified(false);

    Trigger(window, "Ismertet");

    // The warning lists the full path of the missing file after two CR LF pairs, in CP1250.
    QCOMPARE(ShownTexts(window.prompter()),
             std::vector<std::string>{Cp("Egy fájl hiányzik:\r\n\r\n") +
                                      window.Path("INF_BQ.rtf")});
    QVERIFY(window.prompter().shown().front().kind == MessageKind::kWarning);
    QCOMPARE(window.EditorUtf8(), std::string("Kedves Anna!"));
    // The title changes even though the file is missing, while the text, its unmodified state and
    // panel 1 stay as they were.
    QCOMPARE(window.form().windowTitle(), QString::fromUtf8("Ismertető"));
    QVERIFY(!window.editor()->document()->isModified());
    QVERIFY(window.form().PanelText(1).empty());
  }

  void DescriptionLoadsIntoTheEditor() {
    Window window;
    window.state().startup.layout.data_root = window.Folder();
    const std::string shipped = ShippedDescription();
    QVERIFY(!shipped.empty());
    // Places the shipped description where the data root lookup finds it.
    WriteBytes(window.Path("INF_BQ.rtf"), shipped);
    window.state().document_path = window.Path("level.rtf");
    window.PutText("Kedves Anna!");
    // Answers No to the question about saving the typed text.
    window.prompter().Queue(Answer::kNo);  // the typed text is not kept

    Trigger(window, "Ismertet");

    // Only the save question is shown, with no warning after it.
    QCOMPARE(window.prompter().shown().size(),
             size_t(1));  // the save question only
    const QString text = window.editor()->toPlainText();
    QVERIFY(!text.contains(QStringLiteral("Kedves Anna!")));
    // Spot-checks words from the description, ignoring case.
    for (const char* words :
         {"gépírásgyakorló", "etalon", "leütésszám", "hibaszám", "hibaezrelék",
          "nettó leütésszám", "érdemjegy", "feladatsor", "névsor",
          "eredményjegyzék", "LibreOffice", "Ctrl+E", "Ctrl+K", "Ctrl+J",
          "Ctrl+P"}) {
      QVERIFY2(text.contains(QString::fromUtf8(words), Qt::CaseInsensitive),
               words);
    }
    QCOMPARE(window.form().windowTitle(), QString::fromUtf8("Ismertető"));
    // The loaded description counts as unmodified, and panel 1 shows no mark.
    QVERIFY(!window.editor()->document()->isModified());
    QVERIFY(window.form().PanelText(1).empty());
    // A later save asks for a name rather than writing over level.rtf.
    QCOMPARE(window.state().document_path, std::string(kUnnamedDocument));
  }

  void DescriptionComesFromTheInstalledDataFolderUnlessTheDataFolderHasOne() {
    // An installed program: /usr/bin/ with /usr/share/billora/ beside it,
    // and a data folder elsewhere.
    Window window;
    StorageLayout& layout = window.state().startup.layout;
    // The program folder is usr/bin/, so the share folder beside it is usr/share/billora.
    layout.program_folder = window.Path("usr/bin/");
    layout.data_root = window.Path("adat/");
    QVERIFY(QDir().mkpath(QString::fromStdString(window.Path("usr/bin"))));
    QVERIFY(QDir().mkpath(QString::fromStdString(window.Path("adat"))));
    QVERIFY(QDir().mkpath(
        QString::fromStdString(window.Path("usr/share/billora"))));
    WriteBytes(window.Path("usr/share/billora/INF_BQ.rtf"),
               "{\\rtf1 Telep\\'edtett}");

    Trigger(window, "Ismertet");
    // No prompt appears, as the editor held no modified text.
    QVERIFY(window.prompter().shown().empty());
    QCOMPARE(window.EditorUtf8(), std::string("Telepített"));

    // Once the data folder has its own copy, that copy is loaded instead of the installed one.
    WriteBytes(window.Path("adat/INF_BQ.rtf"), "{\\rtf1 Iskolai}");
    Trigger(window, "Ismertet");
    QVERIFY(window.prompter().shown().empty());
    QCOMPARE(window.EditorUtf8(), std::string("Iskolai"));
  }

  void CancelledSaveQuestionLeavesEverything() {
    Window window;
    window.state().startup.layout.data_root = window.Folder();
    WriteBytes(window.Path("INF_BQ.rtf"), ShippedDescription());
    const QString title = window.form().windowTitle();
    window.PutText("Kedves Anna!");
    // Cancel at the save question stops the description from loading.
    window.prompter().Queue(Answer::kCancel);

    Trigger(window, "Ismertet");

    QCOMPARE(window.EditorUtf8(), std::string("Kedves Anna!"));
    QCOMPARE(window.form().windowTitle(), title);
    // The typed text keeps its modified mark.
    QVERIFY(window.editor()->document()->isModified());
  }

  void AboutBoxShowsGivenConsentsLocked() {
    // Runs once with both consents given and once with neither.
    for (bool given : {true, false}) {
      Window window;
      window.state().startup.consent_given[0] = given;
      window.state().startup.consent_given[1] = given;
      bool seen = false;
      Help(window).exec_about = [&](TAboutBox& box) {
        seen = true;
        [&] {
          QCOMPARE(box.CheckBox1()->isChecked(), given);
          QCOMPARE(box.CheckBox2()->isChecked(), given);
          // A given consent is shown checked and locked; one not given stays unchecked and can be
          // ticked.
          QCOMPARE(box.CheckBox1()->isEnabled(), !given);
          QCOMPARE(box.CheckBox2()->isEnabled(), !given);
          box.UpdateOk();
          // OK is enabled only when both boxes are checked after UpdateOk.
          QCOMPARE(box.OkButton()->isEnabled(), given);
        }();
        return int(QDialog::Accepted);
      };
      Trigger(window, "About");
      QVERIFY(seen);
    }
  }
};

}  // namespace billora

QTEST_MAIN(billora::HelpCommandsTest)
#include "help_commands_test.moc"
