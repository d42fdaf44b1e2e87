/*
 * Checks the ways a document gets into the editor: the open dialog, OpenDocument with or without
 * the word-processor route, dropped files and the command line. A file is accepted only if it
 * carries the program's work marker, except where a test shows otherwise: plain text, dropped
 * files, the converted route and the command line. Formatted documents are compared as
 * StyledDocument values, so a save and a reload must give back the same fonts, sizes, colours,
 * styles, indents and alignments. The conversion and pause steps are hooks that the tests replace,
 * letting them capture state or fail on demand.
 */
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

#include "app/shell/document_commands.h"
#include "app/shell/rich_text_bridge.h"
#include "engine/records/work_marker.h"
#include "engine/shell/rtf_writer.h"
#include "tests/app/shell/document_test_support.h"

namespace billora {

using document_test::Cp;
using document_test::ReadBytes;
using document_test::ShownTexts;
using document_test::Window;
using document_test::WriteBytes;
using document_test::WriteWork;

namespace {

// Builds a run format from its parts; half_points is the size in half points, so 24 is the
// editor's 12 point size.
CharFormat Format(const char* font, int half_points, RgbColor color, bool bold,
                  bool italic, bool underline) {
  CharFormat format;
  format.font = font;
  format.half_points = half_points;
  format.color = color;
  format.bold = bold;
  format.italic = italic;
  format.underline = underline;
  return format;
}

// Everything the editor can show of a document: fonts, sizes, colours,
// styles, indents and alignments.
StyledDocument FormattedDocument() {
  StyledDocument document;
  Paragraph title;
  title.format.alignment = Alignment::kCenter;
  title.runs = {
      {Cp("Árvíztűrő "), Format("Arial", 32, kBlack, true, false, false)},
      {"tükörfúrógép", Format("Arial", 32, kRed, true, true, false)}};
  Paragraph body;
  body.format = {720, 360, -360, Alignment::kJustify};
  body.runs = {
      {"Courier ", Format("Courier New", 24, kBlack, false, false, false)},
      {"kék", Format("Courier New", 24, kBlue, false, true, false)},
      {" és ", Format("Courier New", 24, kBlack, false, false, false)},
      {"aláhúzott", Format("Times New Roman", 20, kGreen, false, false, true)}};
  Paragraph empty;
  // The empty paragraph keeps one empty run so that its format takes part in the comparison.
  empty.runs = {{"", Format("Courier New", 24, kBlack, false, false, false)}};
  Paragraph last;
  last.format.alignment = Alignment::kRight;
  last.format.first_indent = 300;
  last.runs = {{"Jobbra", Format("Courier New", 18, RgbColor{128, 0, 128},
                                 false, false, false)}};
  document.paragraphs = {title, body, empty, last};
  return document;
}

// Sends a drag-enter and then a drop carrying the paths as local file URLs, in the order a real
// drag delivers them.
void Drop(QWidget* target, const std::vector<std::string>& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& path : paths)
    urls << QUrl::fromLocalFile(ToQString(path));
  data.setUrls(urls);
  const QPointF at(10, 10);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

}  // namespace

class DocumentOpenTest : public QObject {
  Q_OBJECT

 private slots:
  // The document is first checked to survive being shown in the editor, then to survive a save and
  // a reopen.
  void SaveAndReloadKeepTheFormats() {
    Window window;
    const StyledDocument original = FormattedDocument();
    LoadStyledDocument(original, *window.editor()->document());
    const StyledDocument shown = ToStyledDocument(*window.editor()->document());
    QVERIFY(shown == original);
    const std::string path = window.Path("formazott.rtf");
    window.dialogs().QueueSave(path);
    window.commands().FileSaveAs();
    QVERIFY(HasWorkMarker(path));

    window.dialogs().QueueOpen(OpenDialogChoice{path, false});
    window.commands().FileOpen();  // FileNew first, then the chosen file

    // Saving cleared the modified mark, so the open that follows asks nothing.
    QVERIFY(window.prompter().shown().empty());
    QVERIFY(ToStyledDocument(*window.editor()->document()) == original);
    QVERIFY(!window.editor()->document()->isModified());
    QCOMPARE(window.state().document_path, path);
  }

  // WriteRtf alone writes no work marker, so the open is refused with an information message and
  // one sound, and the document stays unnamed and empty.
  void OpenRefusesAFileNotMadeHere() {
    Window window;
    const std::string path = window.Path("idegen.rtf");
    WriteBytes(path, WriteRtf(DocumentFromText("Idegen", CharFormat{})));
    window.dialogs().QueueOpen(OpenDialogChoice{path, false});
    window.commands().FileOpen();
    QCOMPARE(ShownTexts(window.prompter()),
             std::vector<std::string>{Cp("\r\nNem a Billoraban készült!")});
    QVERIFY(window.prompter().shown().front().kind ==
            MessageKind::kInformation);
    QCOMPARE(window.sounds(), 1);
    QVERIFY(window.editor()->document()->isEmpty());
    QCOMPARE(window.state().document_path, Cp("Névtelen"));
  }

  // A marked work opens read-only when the dialog's read-only box is ticked, and its counters and
  // snapshot are rebuilt from the text.
  void OpenShowsAMarkedWorkAsTheProgramLeftIt() {
    Window window;
    window.state().last_work_path = window.Path("DOLGOZAT/munka.rtf");
    const std::string path = window.Path("munka.rtf");
    WriteWork(path, Cp("Kiss Anna\r\n\r\n\r\nAlma és Körte"));
    window.state().current_keystrokes = 99;
    window.dialogs().QueueOpen(OpenDialogChoice{path, true});

    window.commands().FileOpen();

    // The open dialog starts in the folder of the last work.
    const OpenDialogRequest& request = window.dialogs().open_requests().front();
    QCOMPARE(request.title, Cp("Megnyitás"));
    QCOMPARE(request.folder, window.Path("DOLGOZAT"));
    QCOMPARE(request.filter,
             Cp("Rich Text formátum (*.rtf)|*.RTF|Minden fájl (*.*)|*.*"));
    // The file's CR LF line ends appear as single line feeds in the editor.
    QCOMPARE(window.EditorUtf8(), std::string("Kiss Anna\n\n\nAlma és Körte"));
    QVERIFY(window.editor()->isReadOnly());  // the read-only box was ticked
    QVERIFY(!window.editor()->document()->isModified());
    // The editor is locked, but the program's own read-only view stays off.
    QVERIFY(!window.state().read_only_view);
    QCOMPARE(window.form().windowTitle(),
             QStringLiteral("munka.rtf - Névtelen"));
    // The typed text after the header: "Alma és Körte" is 15 keystrokes.
    QCOMPARE(window.state().current_keystrokes, 15);
    QCOMPARE(window.form().PanelText(3), Cp("Leütés:  15 "));
    QVERIFY(window.state().snapshot_valid);
    // The snapshot keeps the file's text with its CR LF line ends.
    QCOMPARE(window.state().text_snapshot,
             Cp("Kiss Anna\r\n\r\n\r\nAlma és Körte"));
    QVERIFY(window.editor()->textCursor().atEnd());
    QCOMPARE(window.editor()->currentCharFormat().foreground().color(),
             QColor(Qt::black));
  }

  // The pause hook is replaced so that the wait between retries costs the test nothing.
  void OpenAsksAgainForAFileOutOfReach() {
    Window window;
    window.commands().hooks().pause = [](int) {};
    const std::string missing = window.Path("halozat/munka.rtf");
    window.dialogs().QueueOpen(OpenDialogChoice{missing, false});
    window.commands().FileOpen();  // the retry question is answered No
    QCOMPARE(ShownTexts(window.prompter()),
             std::vector<std::string>{
                 missing + Cp("\r\nnem elérhető. Újabb próbálkozás?")});
    QVERIFY(window.prompter().shown().front().buttons ==
            MessageButtons::kYesNo);
    // After the retry question is declined, the editor is still empty.
    QVERIFY(window.editor()->document()->isEmpty());
  }

  // Nothing opened, nothing lost: a teacher is never asked to save, and a
  // student's "No" was an answer about opening a file.
  void CancelledOpenDialogLeavesTheText_data() {
    // Without "refused", no path is queued, so the open dialog is cancelled.
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<bool>("refused");  // a file not made here was chosen
    QTest::newRow("teacher, dialog cancelled") << true << false;
    QTest::newRow("student answered No, dialog cancelled") << false << false;
    QTest::newRow("teacher, file refused") << true << true;
  }

  // The teacher gets no save question; the student's queued No only lets the dialog open. Each
  // case shows exactly one dialog and keeps the old text.
  void CancelledOpenDialogLeavesTheText() {
    QFETCH(bool, teacher);
    QFETCH(bool, refused);
    Window window;
    window.state().teacher_mode = teacher;
    window.PutText("régi");
    if (!teacher) window.prompter().Queue(Answer::kNo);
    if (refused) {
      const std::string path = window.Path("idegen.rtf");
      WriteBytes(path, WriteRtf(DocumentFromText("Idegen", CharFormat{})));
      window.dialogs().QueueOpen(OpenDialogChoice{path, false});
    }
    window.commands().FileOpen();
    QCOMPARE(window.dialogs().open_requests().size(), size_t(1));
    QCOMPARE(window.EditorUtf8(), std::string("régi"));
  }

  // Nothing is queued, so the save question is answered Cancel and the open dialog is never shown.
  void CancelToTheSaveQuestionOpensNothing() {
    Window window;
    window.PutText("régi");
    window.commands().FileOpen();  // Cancel
    QVERIFY(window.dialogs().open_requests().empty());
    QCOMPARE(window.EditorUtf8(), std::string("régi"));
  }

  // A file whose text holds counting results opens with the keystroke count at zero and without
  // the keystroke display in panel 3.
  void OpenDocumentCountsNoEvaluationDocument() {
    Window window;
    const std::string path = window.Path("ertekeles.rtf");
    WriteWork(path, Cp("Alma\r\n  Leütésszám:   5  Hibaszám:  0"));
    window.state().current_keystrokes = 7;
    QVERIFY(window.commands().OpenDocument(path));
    QCOMPARE(window.state().current_keystrokes, 0);
    // rfind at position 0 is a prefix test: panel 3 must not start with the keystroke label.
    QVERIFY(window.form().PanelText(3).rfind(Cp("Leütés:"), 0) != 0);
  }

  // What panel 3 holds when the file is read: the start-up's folder-access
  // error outlives an open, anything else is wiped.
  void OpenDocumentKeepsOnlyTheFolderAccessError_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("during");
    QTest::newRow("access error")
        << "Hiba történt! Nics hozzáférése a Billora mappákhoz!"
        << "Hiba történt! Nics hozzáférése a Billora mappákhoz!";
    QTest::newRow("other text") << "Leütés:  12 "
                                << "";
  }

  // The hook reads panel 3 at the moment of conversion and then fails, so only what the open did
  // to panel 3 before conversion is observed.
  void OpenDocumentKeepsOnlyTheFolderAccessError() {
    QFETCH(QString, before);
    QFETCH(QString, during);
    Window window;
    std::string seen;
    window.commands().hooks().convert_to_rtf = [&](const std::string&,
                                                   const std::string&) {
      seen = window.form().PanelText(3);
      return false;
    };
    window.form().SetPanelText(2, "Dolgozat");
    window.form().SetPanelText(3, FromQString(before));
    window.commands().OpenDocument(window.Path("level.doc"),
                                   OpenRoute::kWordProcessor);
    QCOMPARE(ToQString(seen), during);
  }

  // The work file loads directly even on the word-processor route, and its text is not counted.
  void WorkFileIsNeitherConvertedNorCounted() {
    Window window;
    const std::string work_file = window.commands().environment().work_file;
    WriteWork(work_file, "Alma");
    bool converted = false;
    window.commands().hooks().convert_to_rtf = [&](const std::string&,
                                                   const std::string&) {
      return converted = true;
    };
    QVERIFY(
        window.commands().OpenDocument(work_file, OpenRoute::kWordProcessor));
    QVERIFY(!converted);
    QCOMPARE(window.EditorUtf8(), std::string("Alma"));
    QCOMPARE(window.state().current_keystrokes, 0);
  }

  void OpenDocumentLoadsPlainTextAsText() {
    Window window;
    const std::string path = window.Path("szoveg.txt");
    // The same lines are written first as code-page bytes and later as UTF-8; both must decode to
    // the same editor text.
    WriteBytes(path, Cp("Első sor\r\nMásodik sor\r\n"));
    QVERIFY(window.commands().OpenDocument(path));
    QCOMPARE(window.EditorUtf8(), std::string("Első sor\nMásodik sor\n"));
    // In the editor's font, so that a save keeps its look.
    const StyledDocument shown = ToStyledDocument(*window.editor()->document());
    // The first run's size is the editor's default of 24 half points.
    QCOMPARE(shown.paragraphs.front().runs.front().format.half_points, 24);
    // 9 + Enter + 12 + Enter, less the file's last line end.
    QCOMPARE(window.state().current_keystrokes, 22);
    // The same text saved in UTF-8 reads the same.
    WriteBytes(path, "Els\xC5\x91 sor\r\nM\xC3\xA1sodik sor\r\n");
    QVERIFY(window.commands().OpenDocument(path));
    QCOMPARE(window.EditorUtf8(), std::string("Első sor\nMásodik sor\n"));
  }

  // The hook stands in for the converter: it writes a marked file at the target it is given, which
  // the open then loads.
  void WordProcessorRouteLoadsTheConvertedFile() {
    Window window;
    std::string converted_from;
    window.commands().hooks().convert_to_rtf = [&](const std::string& source,
                                                   const std::string& target) {
      converted_from = source;
      WriteWork(target, Cp("Word szöveg"));
      return true;
    };
    const std::string path = window.Path("level.doc");
    WriteBytes(path, "DOC");
    QVERIFY(window.commands().OpenDocument(path, OpenRoute::kWordProcessor));
    QCOMPARE(converted_from, path);
    QCOMPARE(window.EditorUtf8(), std::string("Word szöveg"));
    QCOMPARE(window.form().PanelText(2), std::string("Word dokumentum"));
    // The document keeps the original .doc path, not the converted file's path.
    QCOMPARE(window.state().document_path, path);
  }

  // A failed conversion shows an error, returns false and leaves the editor empty, while panel 2
  // still names the document kind.
  void FailedConversionLeavesTheEditorEmpty() {
    Window window;
    window.commands().hooks().convert_to_rtf =
        [](const std::string&, const std::string&) { return false; };
    const std::string path = window.Path("level.doc");
    WriteBytes(path, "DOC");
    QVERIFY(!window.commands().OpenDocument(path, OpenRoute::kWordProcessor));
    QCOMPARE(ShownTexts(window.prompter()),
             std::vector<std::string>{"Word RTF "});
    QVERIFY(window.prompter().shown().front().kind == MessageKind::kError);
    QVERIFY(window.editor()->document()->isEmpty());
    QCOMPARE(window.form().PanelText(2), std::string("Word dokumentum"));
  }

  // A dropped plain-text file opens even without a work marker; of several dropped paths only the
  // first is opened.
  void DroppedFileOpensWithoutTheMarkerTest() {
    Window window;
    const std::string first = window.Path("level.txt");
    WriteBytes(first, "Dobott");
    Drop(window.editor()->viewport(), {first, window.Path("masik.txt")});
    QCOMPARE(window.EditorUtf8(), std::string("Dobott"));
    QCOMPARE(window.state().document_path, first);
    // The editor was empty, so no save question was needed before the drop.
    QVERIFY(window.prompter().shown().empty());
  }

  // A drop onto the form asks about the unsaved text first, and the unanswered question keeps the
  // old text.
  void DroppedFileWaitsForTheSaveQuestion() {
    Window window;
    window.PutText("régi");
    const std::string path = window.Path("level.txt");
    WriteBytes(path, "Dobott");
    Drop(&window.form(), {path});  // Cancel
    QCOMPARE(window.prompter().shown().size(), size_t(1));
    QCOMPARE(window.EditorUtf8(), std::string("régi"));
  }

  void CommandLineOpensAnExistingFile() {
    Window window;
    const std::string path = window.Path("parancs.txt");
    WriteBytes(path, "Parancssor");
    // A missing path makes the command-line open fail and leaves the editor empty.
    QVERIFY(!window.commands().OpenFromCommandLine(window.Path("nincs.txt")));
    QVERIFY(window.editor()->document()->isEmpty());
    QVERIFY(window.commands().OpenFromCommandLine(path));
    QCOMPARE(window.EditorUtf8(), std::string("Parancssor"));
  }
};

}  // namespace billora

QTEST_MAIN(billora::DocumentOpenTest)
#include "document_open_test.moc"
