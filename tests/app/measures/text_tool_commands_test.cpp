// The teacher's text tools driven through the main window: each picks its
// document through the work choice in file-pick mode, the word processor
// (the real LibreOffice) brings it in, and the tool appends its statistics
// or writes its RTF documents, which are read back here.

#include "app/measures/text_tool_commands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextEdit>
#include <QToolButton>
#include <filesystem>

#include "app/measures/szotag_form.h"
#include "app/shell/word_processor_bridge.h"
#include "engine/measures/char_statistics.h"
#include "engine/records/durable_file.h"
#include "engine/records/work_choice.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/rtf_reader.h"
#include "engine/shell/storage_paths.h"
#include "engine/shell/styled_document.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "tests/app/records/choice_test_support.h"
#include "tests/support/run_process.h"

namespace billora {

using namespace choice_test;

namespace {

const std::string kRule(61, '=');

// A teacher's station with the word processor present and the text tools
// reachable from the menu.
class ToolStation : public ChoiceStation {
 public:
  ToolStation() {
    state().startup.word_present = true;
    // Other office processes on the test machine are not the teacher's.
    form().word_processor().count_processes = [](const std::vector<int>&) {
      return 0;
    };
    state().teacher_mode = true;
    for (const char* item : {"StatItem", "SzotagItem", "LtsItem"}) {
      form().EnableAction(item, true);
    }
    state().page_margins.top_cm = 1.5;
    state().page_margins.bottom_cm = 3.0;
  }

  TextToolCommands& tools() { return form().text_tools(); }

  // A plain-text document in UTF-8 with CR LF, as the word processor reads
  // a text file on this system.
  std::string WriteText(const std::string& name,
                        const std::vector<std::string>& utf8_lines) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8_lines.size(); ++i) {
      if (i > 0) bytes += "\r\n";
      bytes += utf8_lines[i];
    }
    return WriteFile(Root() + "texts/" + name, bytes);
  }

  // An OpenDocument text in Courier New 12, one paragraph per line.
  std::string WriteOdt(const std::string& name,
                       const std::vector<std::string>& utf8_lines) {
    QStringList lines;
    for (const std::string& line : utf8_lines)
      lines << QString::fromStdString(line);
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Courier New"), 12));
    document.setPlainText(lines.join(QLatin1Char('\n')));
    const std::string path = Root() + "texts/" + name;
    std::filesystem::create_directories(Root() + "texts");
    QTextDocumentWriter writer(QString::fromStdString(path), "odf");
    if (!writer.write(&document)) return {};
    return path;
  }

  // Picks `path` in the file dialog, then triggers the tool's menu item.
  void Run(const char* item, const std::string& path) {
    dialogs().QueueOpen(OpenDialogChoice{path, false});
    form().ActionNamed(QString::fromLatin1(item))->trigger();
  }

  std::string TempFile(const char* name) const {
    return form_const().state().startup.layout.temp_folder + name;
  }

  // The editor's text, line by line.
  std::vector<std::string> EditorLines() {
    return SplitParagraphs(TextOf(form().Editor()));
  }

 private:
  const TMainForm& form_const() const {
    return const_cast<ToolStation*>(this)->form();
  }
};

// An RTF file the tool wrote, read back; an empty document when it is not
// there or not readable.
StyledDocument ReadBack(const std::string& path) {
  const Expected<std::string> read = ReadWholeFile(NativePath(path));
  if (!read) return {};
  return ReadRtf(*read).value_or(StyledDocument{});
}

std::vector<std::string> ParagraphTexts(const StyledDocument& document) {
  std::vector<std::string> texts;
  for (const Paragraph& paragraph : document.paragraphs)
    texts.push_back(ParagraphText(paragraph));
  return texts;
}

bool Exists(const std::string& path) {
  return std::filesystem::exists(NativePath(path));
}

// Three lines whose figures are worked out by hand below.
const std::vector<std::string> kThreeLines = {
    "Alma kutya.",            // 11 characters, "A" two strokes: 12; 4 syllables
    "a kert s a fa mellett",  // 21 characters: 21; 6 vowels and the lone "s": 7
    "Ott ul Bea.",            // 11 characters, "O" and "B": 13; 4 syllables
};

}  // namespace

class TextToolCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Every tool opens the file dialog as a file pick and leaves the work
  // choice in its own mode afterwards; a cancelled dialog changes nothing.
  void ToolsPickAFileFromTheirMenuItems_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("statistics") << QStringLiteral("StatItem");
    QTest::newRow("syllables") << QStringLiteral("SzotagItem");
    QTest::newRow("keystrokes") << QStringLiteral("LtsItem");
  }
  void ToolsPickAFileFromTheirMenuItems() {
    QFETCH(QString, item);
    ToolStation station;
    station.form().Editor()->setPlainText(QStringLiteral("marad"));
    station.form().Editor()->document()->setModified(false);
    station.dialogs().QueueOpen(std::nullopt);
    QAction* action = station.form().ActionNamed(item);
    QVERIFY(action->isEnabled());
    action->trigger();

    QCOMPARE(station.dialogs().open_requests().size(), std::size_t{1});
    QCOMPARE(station.dialogs().open_requests()[0].title,
             std::string(kFilePickDialogTitle));
    QVERIFY(station.choices().choice_cancelled());
    QCOMPARE(TextOf(station.form().Editor()), std::string("marad"));
    QVERIFY(station.Shown().empty());
    QVERIFY(!Exists(station.TempFile(TextToolCommands::kKeystrokeFile)));
    QVERIFY(!Exists(station.TempFile(TextToolCommands::kSyllableCountFile)));

    station.dialogs().QueueOpen(std::nullopt);
    station.choices().DolgBetoltClick();
    QCOMPARE(station.dialogs().open_requests()[1].title,
             std::string(kWorkDialogTitle));

    // A file too short for the word processor leaves the empty editor
    // empty: the tool ends without a word.
    station.form().Editor()->clear();
    station.form().Editor()->document()->setModified(false);
    station.Run(item.toLatin1().constData(),
                station.WriteText("rovid.txt", {"alma"}));
    QVERIFY(!station.choices().choice_cancelled());
    QVERIFY(station.form().Editor()->document()->isEmpty());
    QVERIFY(station.Shown().empty());
    QVERIFY(!Exists(station.TempFile(TextToolCommands::kKeystrokeFile)));
    QVERIFY(!Exists(station.TempFile(TextToolCommands::kSyllableCountFile)));
  }

  // A word processor running outside the program: no dialog at all.
  void RunningWordProcessorStopsEveryTool() {
    ToolStation station;
    station.tools().hooks().count_word_instances = [] { return 1; };
    station.tools().StatClick();
    station.tools().SzotagClick();
    station.tools().LtsClick();
    QVERIFY(station.dialogs().open_requests().empty());
  }

  // Cancel on the save question (asked only outside teacher mode): the
  // changed text stays and is not measured.
  void CancelledSaveQuestionKeepsTheText() {
    ToolStation station;
    station.state().teacher_mode = false;
    station.form().Editor()->setPlainText(QStringLiteral("Alma kutya."));
    station.form().Editor()->document()->setModified(true);
    station.prompter().handler = [](const RecordingPrompter::Shown&) {
      return Answer::kCancel;
    };
    station.Run("StatItem", station.WriteText("harom.txt", kThreeLines));
    QVERIFY(!station.Shown().empty());
    QVERIFY(station.dialogs().open_requests().empty());
    QCOMPARE(TextOf(station.form().Editor()), std::string("Alma kutya."));
    QVERIFY(station.form().PanelText(2) != "Statisztika");
  }

  // Edit1 must hold a whole number: otherwise the dialog stays open with the
  // focus on Edit1; a number beyond the arrows' range is taken at its end.
  void SzotagFormAcceptsOnlyWholeNumbers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("per_line");
    QTest::newRow("letters") << QStringLiteral("abc") << false << 0;
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("fraction") << QStringLiteral("7.5") << false << 0;
    QTest::newRow("number") << QStringLiteral("12") << true << 12;
    QTest::newRow("spaced") << QStringLiteral(" 8 ") << true << 8;
    QTest::newRow("too many") << QStringLiteral("99") << true << 30;
    QTest::newRow("too few") << QStringLiteral("2") << true << 5;
  }
  void SzotagFormAcceptsOnlyWholeNumbers() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(int, per_line);
    TSzotagForm dialog(SyllableOptions{});
    dialog.show();
    auto* edit1 = dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    QCOMPARE(edit1->text(), QStringLiteral("20"));
    edit1->setText(typed);
    dialog.findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
    if (!accepted) {
      QVERIFY(dialog.isVisible());
      QCOMPARE(dialog.result(), int(QDialog::Rejected));
      QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(edit1));
      return;
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.options().per_line, per_line);
  }

  // The stored options are shown; the radio buttons switch Edit1 and the
  // arrows stay within 5..30.
  void SzotagFormShowsAndCollectsTheOptions() {
    TSzotagForm dialog(SyllableOptions{false, 29, false});
    dialog.show();
    auto* yes = dialog.findChild<QRadioButton*>(QStringLiteral("YesRBtn"));
    auto* no = dialog.findChild<QRadioButton*>(QStringLiteral("NoRBtn"));
    auto* edit1 = dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    auto* cumulative =
        dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
    QVERIFY(no->isChecked() && !yes->isChecked());
    QVERIFY(!edit1->isEnabled());
    QCOMPARE(edit1->text(), QStringLiteral("29"));
    QVERIFY(!cumulative->isChecked());
    QCOMPARE(cumulative->text(), QString::fromUtf8("szótagszám göngyölése"));
    QCOMPARE(dialog.windowTitle(),
             QString::fromUtf8("Szótagszámolás beállítása"));

    yes->click();
    QVERIFY(edit1->isEnabled());
    auto* up = dialog.findChild<QToolButton*>(QStringLiteral("UpDown1Up"));
    up->click();
    up->click();
    QCOMPARE(edit1->text(), QStringLiteral("30"));
    cumulative->click();
    dialog.findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.options().rewrap);
    QCOMPARE(dialog.options().per_line, 30);
    QVERIFY(dialog.options().cumulative);

    TSzotagForm again(SyllableOptions{});
    again.findChild<QRadioButton*>(QStringLiteral("NoRBtn"))->click();
    QVERIFY(!again.findChild<QLineEdit*>(QStringLiteral("Edit1"))->isEnabled());
    again.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    QCOMPARE(again.result(), int(QDialog::Rejected));
  }

  // The report is appended right below the text in the program font, the
  // figures those of the text; the window shows it unchanged. A closing
  // "Nem a Billoraban készült" goes with its line break, its line's "¶"
  // stays and counts.
  void StatisticsAppendedBelowTheText_data() {
    QTest::addColumn<bool>("foreign");
    QTest::addColumn<QString>("keystrokes");
    QTest::newRow("plain") << false
                           << QStringLiteral("46 + 2 enter, összesen 48");
    QTest::newRow("foreign mark")
        << true << QStringLiteral("46 + 3 enter, összesen 49");
  }
  void StatisticsAppendedBelowTheText() {
    QFETCH(bool, foreign);
    QFETCH(QString, keystrokes);
    ToolStation station;
    std::vector<std::string> text = kThreeLines;
    if (foreign) text.push_back("Nem a Billoraban készült");
    const std::string path = station.WriteText("harom.txt", text);
    station.Run("StatItem", path);

    const std::vector<std::string> lines = station.EditorLines();
    const auto rule = std::find(lines.begin(), lines.end(), kRule);
    QVERIFY2(rule != lines.end(), TextOf(station.form().Editor()).c_str());
    const std::size_t at = rule - lines.begin();
    QVERIFY(at >= 1 && lines[at - 1].find("Ott ul Bea.") == 0);
    for (std::size_t i = 0; i < at; ++i)
      QVERIFY(lines[i].find("Billoraban") == std::string::npos);
    const std::vector<std::string> expected = {
        kRule,
        "",
        " KARAKTER STATISZTIKA",
        kRule,
        "",
        Cp("Fájl:        ") + path,
        Cp("Leütésszám:  ") + FromQString(keystrokes),
        Cp("Sorok száma: 3"),
        Cp("Szótagszám:  15"),
    };
    QVERIFY(lines.size() >= at + expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      QCOMPARE(lines[at + i], expected[i]);
    }
    // Eleven words, ten of them different ("a" twice).
    if (!foreign) {
      QVERIFY(std::find(lines.begin(), lines.end(),
                        Cp("Szavak száma: 11/10")) != lines.end());
    }

    QTextCursor end(station.form().Editor()->document());
    end.movePosition(QTextCursor::End);
    QCOMPARE(end.charFormat().font().family(), QStringLiteral("Courier New"));
    QCOMPARE(end.charFormat().font().pointSize(), 12);
    QCOMPARE(station.form().PanelText(2), std::string("Statisztika"));
    QVERIFY(!station.form().Editor()->document()->isModified());
    QVERIFY(station.Shown().empty());
  }

  // A document with a header: the question, and No leaves the document as
  // it was loaded.
  void StatisticsHeaderQuestionAnsweredNo() {
    ToolStation station;
    std::vector<std::string> with_header = {"Kiss Anna 9.A", ""};
    with_header.insert(with_header.end(), kThreeLines.begin(),
                       kThreeLines.end());
    const std::string path = station.WriteText("fejlec.txt", with_header);
    station.prompter().Queue(Answer::kNo);
    station.Run("StatItem", path);

    QCOMPARE(station.Shown(),
             std::vector<std::string>{kStatisticsHeaderQuestion});
    QCOMPARE(station.prompter().shown()[0].buttons, MessageButtons::kYesNo);
    const std::vector<std::string> lines = station.EditorLines();
    QVERIFY(std::find(lines.begin(), lines.end(), kRule) == lines.end());
    QVERIFY(station.form().PanelText(2) != "Statisztika");

    station.prompter().Queue(Answer::kYes);
    station.Run("StatItem", path);
    const std::vector<std::string> answered = station.EditorLines();
    QVERIFY(std::find(answered.begin(), answered.end(), Cp("Sorok száma: 5")) !=
            answered.end());
    QCOMPARE(station.form().PanelText(2), std::string("Statisztika"));
  }

  // Re-broken at five syllables: the first document holds every re-broken
  // line, more than the chosen one had, the second every line with its
  // running total, the
  // totals ending in one column; both on the page settings' margins.
  void SyllableDocumentsWritten() {
    ToolStation station;
    const std::string path = station.WriteText(
        "szotag.txt", {"kutya alma fa kutya", "alma fa kutya alma fa"});
    station.tools().hooks().run_szotag_form = [](TSzotagForm& dialog) {
      dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"))
          ->setText(QStringLiteral("5"));
      dialog.ApplyClick();
      return dialog.result();
    };
    station.Run("SzotagItem", path);

    const std::string first =
        station.TempFile(TextToolCommands::kSyllableRewrapFile);
    const std::string second =
        station.TempFile(TextToolCommands::kSyllableCountFile);
    const StyledDocument rewrapped = ReadBack(first);
    QCOMPARE(ParagraphTexts(rewrapped),
             (std::vector<std::string>{"kutya alma fa ", "kutya alma fa ",
                                       "kutya alma fa"}));
    const StyledDocument counted = ReadBack(second);
    const std::vector<std::string> rows = ParagraphTexts(counted);
    QCOMPARE(rows.size(), std::size_t{3});
    const char* figures[] = {" 5", "10", "15"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
      QVERIFY2(rows[i].rfind("kutya alma fa", 0) == 0, rows[i].c_str());
      QCOMPARE(rows[i].substr(rows[i].size() - 2), std::string(figures[i]));
      QCOMPARE(rows[i].size(), rows[0].size());
    }
    for (const StyledDocument* document : {&rewrapped, &counted}) {
      QVERIFY(document->page.has_value());
      QCOMPARE(document->page->top, CentimetresToTwips(1.5));
      QCOMPARE(document->page->bottom, CentimetresToTwips(3.0));
    }

    QCOMPARE(station.state().syllable_options.per_line, 5);
    QCOMPARE(station.state().office_document_path, second);
    QCOMPARE(station.form().PanelText(2), std::string(kWordDocumentMode));
    QCOMPARE(TextOf(station.form().Editor()), PlainText(counted));
    QVERIFY(!station.form().Editor()->document()->isModified());
    QCOMPARE(station.Shown().size(), std::size_t{1});
    QVERIFY(station.Shown()[0].find(first) != std::string::npos);

    // The next use starts from the options chosen now.
    int shown_per_line = 0;
    station.tools().hooks().run_szotag_form = [&](TSzotagForm& dialog) {
      shown_per_line =
          dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"))->text().toInt();
      return int(QDialog::Rejected);
    };
    std::filesystem::remove(NativePath(second));
    station.Run("SzotagItem", path);
    QCOMPARE(shown_per_line, 5);
    QVERIFY(!Exists(second));
  }

  // billora-text gives the documents the menu items write, line for line.
  void CommandLineGivesTheMenuItemsDocuments_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("command");
    QTest::newRow("syllables")
        << QStringLiteral("SzotagItem")
        << QString::fromLatin1(TextToolCommands::kSyllableCountFile)
        << QStringList{QStringLiteral("syllables"),
                       QStringLiteral("--per-line"), QStringLiteral("5")};
    QTest::newRow("keystrokes")
        << QStringLiteral("LtsItem")
        << QString::fromLatin1(TextToolCommands::kKeystrokeFile)
        << QStringList{QStringLiteral("keystrokes")};
  }

  void CommandLineGivesTheMenuItemsDocuments() {
    QFETCH(QString, item);
    QFETCH(QString, file);
    QFETCH(QStringList, command);
    ToolStation station;
    const std::string path = station.WriteText(
        "kozos.txt", {"Kiss Anna 9.A", "",
                      "Az asszony hosszú, könnyű faggyúgyertyát vett a "
                      "maharadzsa boltjában.",
                      "Piros alma, meggy", "Ádám és Éva s a kert"});
    station.tools().hooks().run_szotag_form = [](TSzotagForm& dialog) {
      dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"))
          ->setText(QStringLiteral("5"));
      dialog.ApplyClick();
      return dialog.result();
    };
    station.Run(item.toLatin1().constData(), path);
    std::vector<std::string> menu;
    for (const std::string& row : ParagraphTexts(
             ReadBack(station.TempFile(file.toLatin1().constData())))) {
      menu.push_back(Cp1250ToUtf8(row));
    }
    QVERIFY(menu.size() > 3);

    std::vector<std::string> args;
    for (const QString& arg : command) args.push_back(arg.toStdString());
    args.push_back(path);
    const std::filesystem::path scratch =
        std::filesystem::path(station.Root()) / "billora-text";
    std::filesystem::create_directories(scratch);
    const test::ProcessResult result =
        test::RunProcess(BILLORA_TEXT_BIN, args, scratch);
    QCOMPARE(result.exit_code, 0);
    std::vector<std::string> printed;
    std::size_t from = 0;
    while (from < result.out.size()) {
      const std::size_t end = result.out.find('\n', from);
      printed.push_back(result.out.substr(from, end - from));
      from = end == std::string::npos ? result.out.size() : end + 1;
    }
    QCOMPARE(printed, menu);
  }

  // Without re-breaking a line of 77 characters asks first; No writes
  // nothing, Yes writes only the counted document.
  void SyllableLongLineWarning() {
    ToolStation station;
    const std::string long_line =
        "alma " + std::string(71, 'k') + "a";  // 77 characters
    const std::string path =
        station.WriteText("hosszu.txt", {"kutya fa", long_line, "kutya fa"});
    station.state().syllable_options.rewrap = false;
    station.tools().hooks().run_szotag_form = [](TSzotagForm& dialog) {
      dialog.ApplyClick();
      return dialog.result();
    };
    const std::string second =
        station.TempFile(TextToolCommands::kSyllableCountFile);
    const std::string warning =
        Cp("A leghosszab sor 77 karaktert tartalmaz!\r\n\r\nBiztosan folytatni "
           "akarja?");

    station.prompter().Queue(Answer::kNo);
    station.Run("SzotagItem", path);
    QCOMPARE(station.Shown(), std::vector<std::string>{warning});
    QCOMPARE(station.prompter().shown()[0].buttons, MessageButtons::kNoOk);
    QVERIFY(!Exists(second));
    QVERIFY(station.form().PanelText(2) != kWordDocumentMode);

    station.prompter().Queue(Answer::kOk);
    station.Run("SzotagItem", path);
    QVERIFY(Exists(second));
    QVERIFY(!Exists(station.TempFile(TextToolCommands::kSyllableRewrapFile)));
    QCOMPARE(ParagraphTexts(ReadBack(second)).size(), std::size_t{3});
  }

  // A Courier New document: every line with its running keystroke count,
  // the counts ending in one column, the margins for a short line.
  void KeystrokeDocumentFromOdt() {
    ToolStation station;
    std::vector<std::string> lines = kThreeLines;
    lines[0] = "Ádám és Éva";  // 11 characters, "Á" and "É" two strokes, the
                               // line end: 14
    const std::string path = station.WriteOdt("leutes.odt", lines);
    QVERIFY(!path.empty());
    station.Run("LtsItem", path);

    const std::string written =
        station.TempFile(TextToolCommands::kKeystrokeFile);
    const StyledDocument document = ReadBack(written);
    const std::vector<std::string> rows = ParagraphTexts(document);
    QCOMPARE(rows.size(), std::size_t{3});
    const char* counts[] = {"14", "36", "50"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
      QVERIFY2(rows[i].rfind(Cp(lines[i].c_str()), 0) == 0, rows[i].c_str());
      QCOMPARE(rows[i].substr(rows[i].size() - 2), std::string(counts[i]));
      QCOMPARE(rows[i].size(), rows[0].size());
    }
    QVERIFY(document.page.has_value());
    QCOMPARE(document.page->left, CentimetresToTwips(1.6));
    QCOMPARE(document.page->right, CentimetresToTwips(1.0));
    QCOMPARE(document.page->top, CentimetresToTwips(1.5));
    QCOMPARE(document.page->bottom, CentimetresToTwips(3.0));

    QCOMPARE(station.state().office_document_path, written);
    QCOMPARE(station.form().PanelText(2), std::string(kWordDocumentMode));
    QCOMPARE(TextOf(station.form().Editor()), PlainText(document));
    QVERIFY(!station.form().Editor()->document()->isModified());
    QVERIFY(station.Shown().empty());
  }

  // A line of 71 characters is refused with its length; 70 is annotated.
  void KeystrokeLongLineRefused() {
    ToolStation station;
    const std::string written =
        station.TempFile(TextToolCommands::kKeystrokeFile);
    const std::string refused = station.WriteText(
        "hetvenegy.txt", {"kutya fa", std::string(71, 'x'), "kutya fa"});
    station.Run("LtsItem", refused);
    QCOMPARE(station.Shown(), std::vector<std::string>{
                                  Cp("A leghosszabb sor több mint 70 karaktert "
                                     "tartalmaz:\r\n            (71)")});
    QCOMPARE(station.prompter().shown()[0].kind, MessageKind::kWarning);
    QVERIFY(!Exists(written));

    const std::string taken = station.WriteText(
        "hetven.txt", {"kutya fa", std::string(70, 'x'), "kutya fa"});
    station.Run("LtsItem", taken);
    QCOMPARE(station.Shown().size(), std::size_t{1});
    QCOMPARE(ParagraphTexts(ReadBack(written)).size(), std::size_t{3});
  }
};

}  // namespace billora

QTEST_MAIN(billora::TextToolCommandsTest)
#include "text_tool_commands_test.moc"
