// Works and etalons that are word-processor documents, through the real
// LibreOffice: shown with their Enter presses, evaluated with the same
// figures as the same text saved by the program, and conversions that fail
// leave the file alone and the program usable.

#include <QAction>
#include <QColor>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/measures/evaluation_command.h"
#include "app/shell/word_processor_bridge.h"
#include "engine/measures/evaluation.h"
#include "engine/records/etalon_choice.h"
#include "engine/records/work_choice.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/rtf_writer.h"
#include "engine/text/lines.h"
#include "tests/app/records/choice_test_support.h"

namespace billora {

using namespace choice_test;

namespace {

std::string Fixture(const char* name) {
  return std::string(BILLORA_TEST_DATA) + "/office/" + name;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The lines of a UTF-8 text fixture.
std::vector<std::string> FixtureLines(const char* name) {
  std::vector<std::string> lines;
  std::istringstream in(ReadBytes(Fixture(name)));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The etalon of the plain fixture: its text with one word changed, so that
// the work has exactly one misspelt word against it.
std::string PlainEtalon() {
  std::string text = ReadBytes(Fixture("plain.txt"));
  const std::string word = "kicsit";
  text.replace(text.find(word), word.size(), "kicsikét");
  return text;
}

struct Figures {
  int keystrokes = 0;
  int errors = 0;
  int net = 0;
  bool enter_use = false;
};

// Etalon first, No to writing it here, the work from the dialog that
// follows, then Javítás.
std::optional<Figures> Evaluate(ChoiceStation& station,
                                const std::string& etalon,
                                const std::string& work) {
  station.dialogs().QueueOpen(OpenDialogChoice{etalon, false});
  station.dialogs().QueueOpen(OpenDialogChoice{work, false});
  station.choices().EtlKijelolClick();
  QAction* item = station.form().ActionNamed(QStringLiteral("JavtsMenuItem"));
  if (!item->isEnabled()) return std::nullopt;
  item->trigger();
  const Evaluation* evaluation = station.form().evaluation().last_evaluation();
  if (evaluation == nullptr) return std::nullopt;
  return Figures{evaluation->score.keystrokes, evaluation->tables.total_errors,
                 evaluation->score.net_keystrokes,
                 evaluation->tables.enter_use};
}

std::string CopyInto(ChoiceStation& station, const char* fixture,
                     const std::string& name) {
  const std::string path = station.Root() + "DOLGOZAT/" + name;
  std::filesystem::create_directories(station.Root() + "DOLGOZAT");
  std::filesystem::copy_file(Fixture(fixture), path);
  return path;
}

}  // namespace

class WordProcessorWorkRouteTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void EtalonDocumentShownAndAnalysed() {
    ChoiceStation station;
    station.state().startup.word_present = true;
    const std::string etalon = CopyInto(station, "plain.docx", "level.docx");
    station.ChooseEtalon(etalon);

    QVERIFY(station.state().etalon_chosen);
    QVERIFY(station.state().etalon.has_value());
    QCOMPARE(station.form().PanelText(2), std::string(kEtalonMode));
    const std::string& text = station.state().etalon->scan.text;
    for (const std::string& line : FixtureLines("plain.txt")) {
      QVERIFY2(text.find(Cp(line.c_str())) != std::string::npos, line.c_str());
    }
    // Nothing of the conversion's own shows: no message, no empty top line.
    QVERIFY(station.Shown() == std::vector<std::string>{kWriteHereQuestion});
    QCOMPARE(text.substr(0, 4), Cp("Árví"));
  }

  // The same text as a document of the word processor and saved by the
  // program gives the same evaluation.
  void WorkDocumentEvaluatedAsItsTextTwin_data() {
    QTest::addColumn<QString>("fixture");
    QTest::newRow("odt") << "plain.odt";
    QTest::newRow("docx") << "plain.docx";
  }

  void WorkDocumentEvaluatedAsItsTextTwin() {
    QFETCH(QString, fixture);
    const std::string name = fixture.toStdString();

    ChoiceStation twin_station;
    const std::string twin = twin_station.WriteMarkedWork(
        "KA_1.rtf", Cp(ReadBytes(Fixture("plain.txt")).c_str()));
    const std::optional<Figures> expected =
        Evaluate(twin_station,
                 twin_station.WriteEtalon("etalon.txt", PlainEtalon()), twin);
    QVERIFY(expected.has_value());
    QCOMPARE(expected->errors, 1);
    QVERIFY(expected->enter_use);

    ChoiceStation station;
    station.state().startup.word_present = true;
    const std::string work =
        CopyInto(station, name.c_str(), "KA_1." + name.substr(6));
    const std::string before = ReadBytes(work);
    station.ChooseWork(work);

    // Shown read-only with a pilcrow at every paragraph end, parked in EditorD.
    TMainForm& form = station.form();
    const std::optional<StoredWorkAnalysis>& analysed =
        station.choices().work();
    QVERIFY(analysed.has_value());
    QCOMPARE(int(analysed->lines.size()), 10);
    QCOMPARE(analysed->lines.front(), Cp("Árvíztűrő tükörfúrógép"));
    QCOMPARE(TextOf(form.Editor()), analysed->display_text);
    QCOMPARE(TextOf(form.EditorD()), analysed->display_text);
    QVERIFY(std::count(analysed->display_text.begin(),
                       analysed->display_text.end(),
                       static_cast<char>(kPilcrow)) >= 9);
    QVERIFY(form.Editor()->isReadOnly());
    QVERIFY(form.Editor()->isVisible() || !form.isVisible());
    QVERIFY(!form.Editor()->document()->isModified());
    QCOMPARE(form.PanelText(2), std::string(kWorkMode));
    QVERIFY(station.state().stored_work_loaded);
    QVERIFY(station.choices().work_loaded());
    QVERIFY(form.ActionNamed(QStringLiteral("DMegnezItem"))->isEnabled());
    QVERIFY(station.Shown().empty());

    station.prompter().Queue(Answer::kYes);  // evaluate the chosen work
    station.ChooseEtalon(station.WriteEtalon("etalon.txt", PlainEtalon()));
    QCOMPARE(form.PanelText(2), std::string(kEvaluationViewMode));
    const Evaluation* evaluation = form.evaluation().last_evaluation();
    QVERIFY(evaluation != nullptr);
    QCOMPARE(evaluation->score.keystrokes, expected->keystrokes);
    QCOMPARE(evaluation->tables.total_errors, expected->errors);
    QCOMPARE(evaluation->score.net_keystrokes, expected->net);
    QCOMPARE(evaluation->tables.enter_use, expected->enter_use);
    QCOMPARE(ReadBytes(work), before);
  }

  // A work typed without Enter at the line ends: the word processor broke
  // its lines, so it is no enter-use work, and it is compared as its twin.
  void FlowingWorkComparedAsFlowingText() {
    std::string text;
    for (int paragraph = 0; paragraph < 3; ++paragraph) {
      for (int sentence = 0; sentence < 9; ++sentence) {
        text += "A gyakorlas minden nap egy kicsit jobb eredmenyt hoz. ";
      }
      text += "Vege.\n";
    }
    std::string etalon_text = text;
    etalon_text.replace(etalon_text.find("kicsit"), 6, "kicsikét");

    ChoiceStation twin_station;
    const std::optional<Figures> expected = Evaluate(
        twin_station, twin_station.WriteEtalon("etalon.txt", etalon_text),
        twin_station.WriteMarkedWork("KA_1.rtf", text));
    QVERIFY(expected.has_value());
    QVERIFY(!expected->enter_use);

    ChoiceStation station;
    station.state().startup.word_present = true;
    const std::string source = station.WriteFile(
        station.Root() + "folyo.rtf",
        WriteRtf(DocumentFromText(text, CharFormat{"Liberation Serif", 24})));
    std::filesystem::create_directories(station.Root() + "DOLGOZAT");
    const std::string work = station.Root() + "DOLGOZAT/KA_1.docx";
    const Expected<void> made =
        station.form().word_processor().session().Export(source, {{work}});
    QVERIFY2(made.ok(), ToQString(made.error()).toUtf8().constData());
    const std::optional<Figures> figures =
        Evaluate(station, station.WriteEtalon("etalon.txt", etalon_text), work);
    QVERIFY(station.choices().work().has_value());
    QVERIFY(station.choices().work()->lines.size() > 3);  // the screen lines
    QVERIFY(figures.has_value());
    QCOMPARE(figures->enter_use, false);
    QCOMPARE(figures->errors, expected->errors);
    QCOMPARE(figures->keystrokes, expected->keystrokes);
    QCOMPARE(figures->net, expected->net);
  }

  // The page header the word processor prints above the text is shown at the
  // top of the work, set apart in blue at size 10.
  void PageHeaderShownOnTopInBlue() {
    ChoiceStation station;
    station.state().startup.word_present = true;
    station.ChooseWork(CopyInto(station, "header.docx", "NP_1.docx"));
    const std::optional<StoredWorkAnalysis>& analysed =
        station.choices().work();
    QVERIFY(analysed.has_value());
    QCOMPARE(analysed->lines.at(0), Cp("Nagy Péter 10.B"));
    const QTextBlock first = station.form().Editor()->document()->firstBlock();
    QCOMPARE(first.text(), QStringLiteral("Nagy Péter 10.B¶"));
    const QTextCharFormat format = QTextCursor(first).charFormat();
    QCOMPARE(format.foreground().color(), QColor(Qt::blue));
    QCOMPARE(format.fontPointSize(), 10.0);
  }

  // A file that cannot be a typed work is passed over without a word.
  void ShortWorkFileIgnored() {
    ChoiceStation station;
    station.state().startup.word_present = true;
    QTextEdit* editor = station.form().Editor();
    editor->setPlainText(QStringLiteral("ami eddig latszott"));
    editor->document()->setModified(false);
    station.ChooseWork(station.WriteFile(station.Root() + "DOLGOZAT/rovid.txt",
                                         std::string(39, 'a')));
    QVERIFY(station.Shown().empty());
    QVERIFY(!station.state().stored_work_loaded);
    QCOMPARE(editor->toPlainText(), QStringLiteral("ami eddig latszott"));
  }

  // A document LibreOffice cannot open: the reason, an empty editor, the
  // file as it was, and the next document converts.
  void FailedConversionKeepsTheProgramUsable_data() {
    QTest::addColumn<QString>("fixture");
    QTest::newRow("password") << "locked.odt";
    QTest::newRow("damaged") << "broken.docx";
  }

  void FailedConversionKeepsTheProgramUsable() {
    QFETCH(QString, fixture);
    ChoiceStation station;
    station.state().startup.word_present = true;
    const std::string name = fixture.toStdString();
    const std::string path = CopyInto(station, name.c_str(), name);
    const std::string before = ReadBytes(path);
    const auto time_before = std::filesystem::last_write_time(path);

    station.ChooseWork(path);
    QCOMPARE(station.prompter().shown().size(), std::size_t{1});
    const RecordingPrompter::Shown& shown = station.prompter().shown().front();
    QCOMPARE(shown.kind, MessageKind::kError);
    QVERIFY2(shown.text.rfind("Word RTF ", 0) == 0, shown.text.c_str());
    QVERIFY(shown.text.size() > std::string("Word RTF ").size());
    QVERIFY(station.form().Editor()->toPlainText().isEmpty());
    QVERIFY(!station.state().stored_work_loaded);
    QCOMPARE(ReadBytes(path), before);
    QVERIFY(std::filesystem::last_write_time(path) == time_before);

    station.ChooseWork(CopyInto(station, "plain.odt", "plain.odt"));
    QVERIFY(station.state().stored_work_loaded);
    QVERIFY(station.form().Editor()->toPlainText().startsWith(
        QStringLiteral("Árvíztűrő tükörfúrógép")));
  }
};

}  // namespace billora

QTEST_MAIN(billora::WordProcessorWorkRouteTest)
#include "word_processor_work_route_test.moc"
