/*
 * Checks three document commands against a test window: the window title that ShowDocumentTitle
 * builds for each kind of document, when AskSaveChanges asks and what each answer leaves behind,
 * and how FileNew resets the editor, the counters and the status panels. Data-driven tests list
 * each case as a row. The same test body then prepares the state, runs the command and compares
 * the title, the modified flag, the shown questions and the editor text. A placeholder in braces
 * in a row stands for a path known only at run time, and the test body substitutes it.
 */
#include "app/shell/document_commands.h"

#include <QAction>
#include <QSpinBox>
#include <QTest>

#include "engine/records/work_marker.h"
#include "tests/app/shell/document_test_support.h"

namespace billora {

using document_test::Cp;
using document_test::ReadBytes;
using document_test::ShownTexts;
using document_test::Window;
using document_test::WriteBytes;

class DocumentCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Rows: the unnamed document shows the program name with a leading space; a student's file shows
  // the file name and the title name; a teacher's file shows the program name; the work file
  // leaves the title as it was; online texts show the practice title or the competition word with
  // the bare student name.
  void ShowsTheTitleOfTheDocument_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<QString>("practice");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("online");  // a downloaded copy text is written
    QTest::newRow("unnamed") << "Névtelen" << false << ""
                             << " Billora_Doda - 2.8.2" << false;
    QTest::newRow("student's file") << "/d/level.rtf" << false << ""
                                    << "level.rtf - Kiss Anna   9.A" << false;
    QTest::newRow("teacher's file") << "/d/level.rtf" << true << ""
                                    << "level.rtf - Billora_Doda" << false;
    // "{work}" is replaced by the environment's work file path before the call.
    QTest::newRow("work file keeps the title") << "{work}" << false << ""
                                               << "before" << false;
    QTest::newRow("practice text") << "/t/Internet.txt" << false << "Mese"
                                   << "Mese - Kiss Anna" << true;
    QTest::newRow("competition") << "/t/Internet.txt" << false << ""
                                 << "VERSENY - Kiss Anna" << true;
    // An evaluation copy of an online text is titled like the competition text itself, not by its
    // file name.
    QTest::newRow("competition's evaluation copy")
        << "/t/KA_1.rtf" << false << ""
        << "VERSENY - Kiss Anna" << true;
    // The same kind of file name outside an online text is titled as an ordinary student file.
    QTest::newRow("classroom student's first backup copy")
        << "/d/DOLGOZAT/KA_1.rtf" << false << ""
        << "KA_1.rtf - Kiss Anna   9.A" << false;
  }

  void ShowsTheTitleOfTheDocument() {
    QFETCH(QString, path);
    QFETCH(bool, teacher);
    QFETCH(QString, practice);
    QFETCH(QString, title);
    QFETCH(bool, online);
    Window window;
    window.state().online_text = online;
    window.state().title_name = "Kiss Anna   9.A";
    window.state().student_name = "Kiss Anna";
    window.state().teacher_mode = teacher;
    window.commands().environment().practice_text_title = FromQString(practice);
    window.form().setWindowTitle(QStringLiteral("before"));
    const std::string shown_path =
        path == "{work}" ? window.commands().environment().work_file
                         : FromQString(path);
    window.commands().ShowDocumentTitle(shown_path);
    QCOMPARE(window.form().windowTitle(), title);
    // The document path is recorded even in the work-file row, where the title is left alone.
    QCOMPARE(window.state().document_path, shown_path);
  }

  // A fresh window starts on the unnamed document with the program-name title.
  void StartsWithTheAnonymousDocument() {
    Window window;
    QCOMPARE(window.state().document_path, Cp("Névtelen"));
    QCOMPARE(window.form().windowTitle(),
             QStringLiteral(" Billora_Doda - 2.8.2"));
  }

  // The question, the answer, and what the command that asked may do next.
  void AsksToSaveChangesOnlyWhenItMatters_data() {
    // A file name under the window's folder, or a brace placeholder for the title name, the last
    // etalon or the work file.
    QTest::addColumn<QString>("document");  // a file name, or a role
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");  // "" when none is asked
    QTest::addColumn<bool>("goes_on");
    QTest::addColumn<bool>("still_modified");
    QTest::addColumn<QString>("title");
    // The title shown once the document has gone back to being unnamed.
    const QString reset = QStringLiteral(" Billora_Doda - 2.8.2");
    const QString ask =
        QStringLiteral("\r\n\"%1\" dokumentum megváltozott, menti?");
    // No lets the caller go on and drops the modified mark without changing the text.
    QTest::newRow("file, No")
        << "level.rtf" << true << "" << int(Answer::kNo)
        << ask.arg("{dir}level.rtf") << true << false << reset;
    // Cancel stops the caller; the document stays modified and keeps its file title with the
    // default title name.
    QTest::newRow("file, Cancel")
        << "level.rtf" << true << "" << int(Answer::kCancel)
        << ask.arg("{dir}level.rtf") << false << true << "level.rtf - Névtelen";
    QTest::newRow("file, Yes saves")
        << "level.rtf" << true << "" << int(Answer::kYes)
        << ask.arg("{dir}level.rtf") << true << false << reset;
    // The title name and the etalon are both named in the question as the unnamed document, not by
    // their paths.
    QTest::newRow("title name is unnamed")
        << "{title}" << true << "" << int(Answer::kNo) << ask.arg("Névtelen")
        << true << false << reset;
    QTest::newRow("etalon is unnamed")
        << "{etalon}" << true << "" << int(Answer::kNo) << ask.arg("Névtelen")
        << true << false << reset;
    // These rows queue Cancel on purpose: if a question were asked, the command would report that
    // it cannot go on, so a true result also proves that nothing was asked.
    QTest::newRow("unmodified")
        << "level.rtf" << false << "" << int(Answer::kCancel) << "" << true
        << false << reset;
    QTest::newRow("work file") << "{work}" << true << "" << int(Answer::kCancel)
                               << "" << true << false << reset;
    QTest::newRow("read-only view")
        << "level.rtf" << true << "view" << int(Answer::kCancel) << "" << true
        << false << reset;
    QTest::newRow("read-only editor")
        << "level.rtf" << true << "locked" << int(Answer::kCancel) << "" << true
        << false << reset;
    QTest::newRow("teacher")
        << "level.rtf" << true << "teacher" << int(Answer::kCancel) << ""
        << true << false << reset;
  }

  void AsksToSaveChangesOnlyWhenItMatters() {
    QFETCH(QString, document);
    QFETCH(bool, modified);
    QFETCH(QString, situation);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, goes_on);
    QFETCH(bool, still_modified);
    QFETCH(QString, title);
    Window window;
    ProgramState& state = window.state();
    state.last_etalon_path = window.Path("mese.rtf");
    // Placeholder rows build a meaningless path here that the next lines overwrite.
    std::string path = window.Path(FromQString(document).c_str());
    if (document == "{title}") path = state.title_name;
    if (document == "{etalon}") path = state.last_etalon_path;
    if (document == "{work}") path = window.commands().environment().work_file;
    window.commands().ShowDocumentTitle(path);
    window.PutText("Kedves Anna!");
    window.editor()->document()->setModified(modified);
    state.read_only_view = situation == "view";
    window.editor()->setReadOnly(situation == "locked");
    state.teacher_mode = situation == "teacher";
    window.prompter().Queue(static_cast<Answer>(answer));

    QCOMPARE(window.commands().AskSaveChanges(), goes_on);

    // The folder of the window is known only at run time, so the expected question gets it here.
    question.replace(QStringLiteral("{dir}"), ToQString(window.Folder()));
    if (question.isEmpty()) {
      QVERIFY(window.prompter().shown().empty());
    } else {
      QCOMPARE(window.prompter().shown().size(), size_t(1));
      const auto& shown = window.prompter().shown().front();
      QCOMPARE(ToQString(shown.text), question);
      QVERIFY(shown.kind == MessageKind::kConfirmation);
      QVERIFY(shown.buttons == MessageButtons::kYesNoCancel);
    }
    QCOMPARE(window.editor()->document()->isModified(), still_modified);
    QCOMPARE(window.form().windowTitle(), title);
    QCOMPARE(window.EditorUtf8(), std::string("Kedves Anna!"));
    // Yes saves to the document's own path, and a saved file carries the work marker.
    if (answer == int(Answer::kYes)) QVERIFY(HasWorkMarker(path));
    // An answer also settles the modified mark of the status bar.
    if (!question.isEmpty()) {
      // Panel 1 holds the modified mark: empty exactly when the document is left unmodified.
      QCOMPARE(window.form().PanelText(1).empty(), !still_modified);
    }
  }

  // Nothing is typed, so no question is asked; the reset still moves the document to the chosen
  // etalon and titles it with the etalon's file name.
  void AskSaveChangesResetsTheTitleToTheChosenEtalon() {
    Window window;
    window.state().etalon_chosen = true;
    window.state().last_etalon_path = "/d/ETALON/mese.rtf";
    window.commands().ShowDocumentTitle("/d/level.rtf");
    QVERIFY(window.commands().AskSaveChanges());
    QCOMPARE(window.state().document_path, std::string("/d/ETALON/mese.rtf"));
    QCOMPARE(window.form().windowTitle(),
             ToQString("mese.rtf - " + Cp("Névtelen")));
  }

  // The work file's text is thrown away by FileNew with no question, and the document becomes
  // unnamed.
  void FileNewDiscardsTheWorkFileTextWithoutAsking() {
    Window window;
    window.commands().ShowDocumentTitle(
        window.commands().environment().work_file);
    window.PutText("A munka, amit a javítás mentett.");
    QVERIFY(window.commands().FileNew());
    QVERIFY(window.prompter().shown().empty());
    QVERIFY(window.editor()->document()->isEmpty());
    QVERIFY(!window.editor()->document()->isModified());
    QCOMPARE(window.state().document_path, Cp("Névtelen"));
  }

  // Every piece of per-document state is set to a non-default value first, so each check below
  // shows that FileNew resets it.
  void FileNewResetsTheDocumentAndTheCounters() {
    Window window;
    ProgramState& state = window.state();
    int stopwatch_resets = 0;
    // Counting hooks stand in for the stopwatch and the typing counter, whose resets happen
    // outside the editor.
    window.commands().hooks().reset_stopwatch = [&] { ++stopwatch_resets; };
    int typing_resets = 0;
    window.commands().hooks().reset_typing = [&] { ++typing_resets; };
    window.PutText("Szia");
    window.editor()->document()->setModified(false);
    window.editor()->setReadOnly(true);
    window.editor()->setLineWrapMode(QTextEdit::NoWrap);
    state.read_only_view = true;
    state.current_keystrokes = 40;
    state.correction_count = 3;
    state.enter_count = 2;
    // FileNew refills the three recent characters with '+'.
    state.recent_chars = {'a', '.', 'b'};
    state.snapshot_valid = true;
    window.form().ActionNamed("JavtsMenuItem")->setEnabled(true);
    window.form().SetPanelText(2, Cp("Javítás"));
    window.form().SetPanelText(3, "valami");

    QVERIFY(window.commands().FileNew());

    QVERIFY(window.editor()->document()->isEmpty());
    QVERIFY(!window.editor()->isReadOnly());
    QVERIFY(!window.editor()->document()->isModified());
    // FileNew brings back fixed-column wrapping after NoWrap.
    QCOMPARE(window.editor()->lineWrapMode(), QTextEdit::FixedColumnWidth);
    QVERIFY(!state.read_only_view);
    QCOMPARE(state.current_keystrokes, 0);
    QCOMPARE(state.correction_count, 0);
    QCOMPARE(state.enter_count, 0);
    QVERIFY((state.recent_chars == std::array<char, 3>{'+', '+', '+'}));
    QVERIFY(!state.snapshot_valid);
    QCOMPARE(typing_resets, 1);
    QVERIFY(!window.form().ActionNamed("JavtsMenuItem")->isEnabled());
    QCOMPARE(window.form().PanelText(2), std::string());
    // Only "at least once" is checked for the stopwatch reset.
    QVERIFY(stopwatch_resets > 0);
    // Panel 3 shows both counters at zero in its fixed-width layout.
    QCOMPARE(window.form().PanelText(3), Cp("Leütészám:   0   Összeütés:   0"));
    // What is typed next is plain black Courier New in the editor's size.
    const QTextCharFormat typing = window.editor()->currentCharFormat();
    QCOMPARE(typing.fontFamilies().toStringList(), QStringList{"Courier New"});
    QCOMPARE(typing.fontPointSize(), 12.0);
    QCOMPARE(typing.foreground().color(), QColor(Qt::black));
    QVERIFY(!typing.fontItalic());
    QCOMPARE(window.form().findChild<QSpinBox*>("FontSize")->value(), 12);
  }

  // Yes leads to a save dialog that returns no path; FileNew then fails, records the cancelled
  // save and keeps the modified text.
  void FileNewKeepsATextWhoseSaveWasCancelled() {
    Window window;
    window.PutText("Nem mentett levél");
    window.prompter().Queue(Answer::kYes);
    window.dialogs().QueueSave(std::nullopt);
    QVERIFY(!window.commands().FileNew());
    QVERIFY(window.state().save_cancelled);
    QCOMPARE(window.EditorUtf8(), std::string("Nem mentett levél"));
    QVERIFY(window.editor()->document()->isModified());
  }

  // The menu action reaches FileNew; No discards the one typed character.
  void FileNewRunsFromTheMenu() {
    Window window;
    window.PutText("x");
    window.prompter().Queue(Answer::kNo);
    window.form().ActionNamed("FileNew")->trigger();
    QVERIFY(window.editor()->document()->isEmpty());
  }
};

}  // namespace billora

QTEST_MAIN(billora::DocumentCommandsTest)
#include "document_commands_test.moc"
