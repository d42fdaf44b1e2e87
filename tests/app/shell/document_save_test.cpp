/*
 * Checks FileSave and FileSaveAs: when the save dialog is shown and with what folder, filter and
 * extension, how an existing file is protected from overwriting, how write errors are reported,
 * and what an evaluation or a stored work adds to a save. A save goes straight to the current path
 * only for a named, non-reserved document. Otherwise it goes through the dialog, and any refusal
 * or failure sets save_cancelled and keeps the editor modified. Saved files are read back with the
 * program's RTF reader, so every check sees the text as the program would.
 */
#include <unistd.h>

#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <cerrno>
#include <filesystem>

#include "app/shell/document_commands.h"
#include "engine/base/system_error_text.h"
#include "engine/records/work_marker.h"
#include "engine/shell/rtf_reader.h"
#include "engine/text/cp1250.h"
#include "tests/app/shell/document_test_support.h"
#include "tests/support/english_words.h"

namespace billora {

using document_test::Cp;
using document_test::ReadBytes;
using document_test::ShownTexts;
using document_test::Window;
using document_test::WriteBytes;
using document_test::WriteWork;

namespace {

// The text of a saved file, as the program reads it back.
std::string SavedText(const std::string& path) {
  // A missing or unreadable file reads as an empty string, so a failed save shows up as a mismatch
  // rather than a crash.
  return ReadRtfText(ReadBytes(path)).value_or(std::string());
}

}  // namespace

class DocumentSaveTest : public QObject {
  Q_OBJECT

 private slots:
  // An unnamed document always opens the save dialog, starting in the folder of the last work.
  void UnnamedDocumentAlwaysGoesThroughSaveAs() {
    Window window;
    window.state().last_work_path = window.Path("DOLGOZAT/munka.rtf");
    window.PutText("Első levél");
    const std::string chosen = window.Path("level");
    window.dialogs().QueueSave(chosen);

    window.commands().FileSave();

    QCOMPARE(window.dialogs().save_requests().size(), size_t(1));
    const SaveDialogRequest& request = window.dialogs().save_requests().front();
    QCOMPARE(request.folder, window.Path("DOLGOZAT"));
    QCOMPARE(request.filter, Cp("Rich Text formátum (*.RTF)|*.RTF"));
    QCOMPARE(request.default_extension, std::string("rtf"));
    // The default extension is added to a bare name.
    const std::string saved = chosen + ".rtf";
    QVERIFY(HasWorkMarker(saved));
    QCOMPARE(SavedText(saved), Cp("Első levél"));
    QCOMPARE(window.state().document_path, saved);
    QCOMPARE(window.form().windowTitle(),
             QStringLiteral("level.rtf - Névtelen"));
    QVERIFY(!window.editor()->document()->isModified());
    QVERIFY(!window.state().save_cancelled);
    QVERIFY(window.prompter().shown().empty());

    // Named now: the next save writes it without a dialog.
    window.PutText(" folytatás");
    window.commands().FileSave();
    QCOMPARE(window.dialogs().save_requests().size(), size_t(1));
    QCOMPARE(SavedText(saved), Cp("Első levél folytatás"));
  }

  // Each row sets the document path to a name the program keeps for itself, which must never be
  // saved over directly.
  void ReservedNamesGoThroughSaveAs_data() {
    QTest::addColumn<QString>("role");
    QTest::newRow("work file") << "work";
    QTest::newRow("title name") << "title";
    QTest::newRow("etalon") << "etalon";
    QTest::newRow("stored work") << "stored";
  }

  void ReservedNamesGoThroughSaveAs() {
    QFETCH(QString, role);
    Window window;
    ProgramState& state = window.state();
    state.last_etalon_path = window.Path("mese.rtf");
    state.last_work_path = window.Path("munka.rtf");
    WriteWork(state.last_etalon_path, "etalon");
    WriteWork(state.last_work_path, "munka");
    const std::string path = role == "work"
                                 ? window.commands().environment().work_file
                             : role == "title"  ? state.title_name
                             : role == "etalon" ? state.last_etalon_path
                                                : state.last_work_path;
    state.document_path = path;
    window.PutText("Új szöveg");
    // No path is queued, so the forced dialog is cancelled; the etalon and the stored work must
    // keep their old text.
    window.commands().FileSave();  // the dialog is cancelled
    QCOMPARE(window.dialogs().save_requests().size(), size_t(1));
    QVERIFY(window.state().save_cancelled);
    QCOMPARE(SavedText(state.last_etalon_path), std::string("etalon"));
    QCOMPARE(SavedText(state.last_work_path), std::string("munka"));
    QVERIFY(window.editor()->document()->isModified());
  }

  void RefusingToOverwriteLeavesFileAndEditorAlone_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("No") << int(Answer::kNo);
    QTest::newRow("Cancel") << int(Answer::kCancel);
  }

  // With an existing target, Save As asks before overwriting; No and Cancel both leave the file
  // byte for byte unchanged and count as a cancelled save.
  void RefusingToOverwriteLeavesFileAndEditorAlone() {
    QFETCH(int, answer);
    Window window;
    const std::string existing = window.Path("level.rtf");
    WriteWork(existing, "régi");
    const std::string before = ReadBytes(existing);
    window.PutText("új");
    window.dialogs().QueueSave(existing);
    window.prompter().Queue(static_cast<Answer>(answer));

    window.commands().FileSaveAs();

    QCOMPARE(ShownTexts(window.prompter()),
             std::vector<std::string>{
                 "\"" + existing + "\"\r\n\r\n" +
                 Cp(" nevű állomány már létezik. Felülírható?")});
    QVERIFY(window.prompter().shown().front().buttons ==
            MessageButtons::kYesNoCancel);
    QCOMPARE(ReadBytes(existing), before);
    QCOMPARE(window.EditorUtf8(), std::string("új"));
    QVERIFY(window.editor()->document()->isModified());
    QVERIFY(window.state().save_cancelled);
    // The refused overwrite does not rename the document.
    QCOMPARE(window.state().document_path, Cp("Névtelen"));
  }

  void YesToOverwriteReplacesTheFile() {
    Window window;
    const std::string existing = window.Path("level.rtf");
    WriteWork(existing, "régi");
    window.PutText("új");
    window.dialogs().QueueSave(existing);
    window.prompter().Queue(Answer::kYes);
    window.commands().FileSaveAs();
    QCOMPARE(SavedText(existing), Cp("új"));
    QVERIFY(!window.state().save_cancelled);
  }

  void CancelledDialogCountsAsACancelledSave() {
    Window window;
    window.PutText("x");
    // With nothing queued the dialog returns no path, which counts as a cancelled save.
    window.commands().FileSaveAs();
    QVERIFY(window.state().save_cancelled);
    QVERIFY(window.editor()->document()->isModified());
  }

  // In competition mode neither command even shows the dialog.
  void CompetitionModeSavesNothing() {
    Window window;
    window.state().competition_mode = true;
    window.PutText("verseny");
    window.commands().FileSave();
    window.commands().FileSaveAs();
    QVERIFY(window.dialogs().save_requests().empty());
  }

  void FailedWriteIsShownAndKeepsTheText_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("error_number");
    QTest::addColumn<bool>("needs_rights");
    QTest::newRow("missing folder")
        << "nincs/ilyen/mappa/level.rtf" << ENOENT << false;
    QTest::newRow("a file for a folder")
        << "szoveg/level.rtf" << ENOTDIR << false;
    // Root writes a read-only folder all the same.
    QTest::newRow("read-only folder") << "zarolt/level.rtf" << EACCES << true;
  }

  // The reason comes in Hungarian, never in the C library's English.
  void FailedWriteIsShownAndKeepsTheText() {
    QFETCH(QString, target);
    QFETCH(int, error_number);
    QFETCH(bool, needs_rights);
    // The read-only row cannot fail for root, so it is skipped rather than reported as a false
    // failure.
    if (needs_rights && ::geteuid() == 0) QSKIP("root writes anyway");
    Window window;
    WriteBytes(window.Path("szoveg"), "x");
    const std::filesystem::path locked = window.Path("zarolt");
    std::filesystem::create_directory(locked);
    // Read and execute but no write for the owner, so creating a file inside fails with EACCES.
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_exec);
    window.PutText("levél");
    window.dialogs().QueueSave(window.Path(target.toUtf8().constData()));
    window.commands().FileSaveAs();
    // Full rights are given back before any check, because a failing QCOMPARE returns at once and
    // the folder must stay removable.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    QCOMPARE(window.prompter().shown().size(), size_t(1));
    QVERIFY(window.prompter().shown().front().kind == MessageKind::kError);
    // The prompter holds code-page text, converted here so that UTF-8 comparisons work.
    const std::string shown = Cp1250ToUtf8(ShownTexts(window.prompter())[0]);
    QVERIFY2(shown.starts_with("Nem hozható létre fájl ebben a mappában: "),
             shown.c_str());
    QVERIFY2(shown.find(Cp1250ToUtf8(SystemErrorText(error_number))) !=
                 std::string::npos,
             shown.c_str());
    // No English word may appear in the shown message.
    QVERIFY2(test::EnglishWordsIn(shown).empty(), shown.c_str());
    QVERIFY(window.state().save_cancelled);
    QVERIFY(window.editor()->document()->isModified());
  }

  // In the evaluation view the last chosen file is proposed as the save name; a word-processor
  // file is proposed without its extension.
  void EvaluationViewProposesTheChosenFile_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("rtf") << "/d/munka.rtf"
                         << "/d/munka.rtf";
    QTest::newRow("word document") << "/d/munka.doc"
                                   << "/d/munka";
  }

  void EvaluationViewProposesTheChosenFile() {
    QFETCH(QString, chosen);
    QFETCH(QString, proposed);
    Window window;
    // Panel 2 naming the evaluation view is what makes this save an evaluation save.
    window.form().SetPanelText(2, Cp("Javítás"));
    window.commands().environment().last_chosen_file = FromQString(chosen);
    window.PutText("értékelés");
    window.commands().FileSave();
    QCOMPARE(window.sounds(), 2);
    QCOMPARE(window.dialogs().save_requests().size(), size_t(1));
    QCOMPARE(ToQString(window.dialogs().save_requests().front().proposed),
             proposed);
    // The proposed name also becomes the window title.
    QCOMPARE(window.form().windowTitle(), proposed);
  }

  // Saving an evaluation of a stored work also puts, in the chosen folder, a copy of tmp.rtf under
  // the new name with a leading underscore, and the stored work under its own name.
  void StoredWorkIsCopiedBesideTheEvaluation() {
    Window window;
    ProgramState& state = window.state();
    state.stored_work_loaded = true;
    state.last_work_path = window.Path("DOLGOZAT/munka.rtf");
    std::filesystem::create_directories(window.Path("DOLGOZAT"));
    std::filesystem::create_directories(window.Path("ki"));
    WriteWork(state.last_work_path, "a munka");
    WriteBytes(window.Path("tmp.rtf"), "{\\rtf1 word}");
    window.PutText("értékelés");
    window.dialogs().QueueSave(window.Path("ki/ert.rtf"));
    window.commands().FileSaveAs();
    QCOMPARE(SavedText(window.Path("ki/ert.rtf")), Cp("értékelés"));
    QCOMPARE(ReadBytes(window.Path("ki/_ert.rtf")),
             std::string("{\\rtf1 word}"));
    QCOMPARE(SavedText(window.Path("ki/munka.rtf")), std::string("a munka"));
  }

  // With a valid snapshot, the saved text is the snapshot, not the editor's text.
  void SaveGoesBackToTheSnapshotOfAChangedWork() {
    Window window;
    window.commands().ShowDocumentTitle(window.Path("level.rtf"));
    window.PutText("Alma korte");
    ProgramState& state = window.state();
    state.text_snapshot = "Alma k";
    state.snapshot_valid = true;
    window.commands().FileSave();
    // Typed text that no longer follows from the snapshot is put back.
    QCOMPARE(SavedText(window.Path("level.rtf")), std::string("Alma k"));
    // The snapshot itself is left as it was.
    QCOMPARE(state.text_snapshot, std::string("Alma k"));

    // Teacher mode and the correction keys lift the guard.
    window.PutText("X");
    // The expected "Alma kX" shows that the first save also put the snapshot back into the editor,
    // since X is appended to it.
    state.text_snapshot = "Alma k";
    state.correction_keys_on = true;
    window.commands().FileSave();
    QCOMPARE(SavedText(window.Path("level.rtf")), std::string("Alma kX"));
  }
};

}  // namespace billora

QTEST_MAIN(billora::DocumentSaveTest)
#include "document_save_test.moc"
