// FilePrint through the real LibreOffice: the document the view stands for
// or the editor's text made into a PDF (read back with pdftotext), the
// margins of the typing and the evaluation views, and the cases that print
// nothing.

#include "app/shell/print_command.h"

#include <QAction>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <filesystem>

#include "app/measures/minute_chart.h"
#include "app/shell/word_processor_bridge.h"
#include "engine/shell/document_rules.h"
#include "tests/app/shell/document_test_support.h"

namespace billora {

using namespace document_test;

namespace {

constexpr char kQuestionStart[] =
    "\r\nNyomtat\xE1s az alap\xE9rtelmezett nyomtat\xF3val: \r\n\r\n           "
    " ";

std::string Fixture(const char* name) {
  return std::string(BILLORA_TEST_DATA) + "/office/" + name;
}

QString PdfText(const std::string& pdf) {
  QProcess tool;
  tool.start(QStringLiteral("pdftotext"),
             {QString::fromStdString(pdf), QStringLiteral("-")});
  tool.waitForFinished(30000);
  return QString::fromUtf8(tool.readAllStandardOutput());
}

// Where the first word of the first page starts, in centimetres from the
// paper's left edge.
double FirstWordLeftCm(const std::string& pdf) {
  QProcess tool;
  tool.start(QStringLiteral("pdftotext"),
             {QStringLiteral("-bbox"), QString::fromStdString(pdf),
              QStringLiteral("-")});
  tool.waitForFinished(30000);
  const QString html = QString::fromUtf8(tool.readAllStandardOutput());
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("<word xMin=\"([0-9.]+)\""))
          .match(html);
  if (!match.hasMatch()) return -1;
  return match.captured(1).toDouble() / 72.0 * 2.54;
}

// A window whose printer is a list of the PDFs handed to it.
struct PrintWindow : Window {
  PrintWindow() {
    state().startup.default_printer_name = "Irodai";
    form().word_processor().printing().send_to_printer =
        [this](const std::string& pdf) {
          printed.push_back(pdf);
          return printer_ready;
        };
  }
  void Print(Answer answer = Answer::kYes) {
    prompter().Queue(answer);
    form().ActionNamed(QStringLiteral("FilePrint"))->trigger();
  }
  std::vector<std::string> printed;
  bool printer_ready = true;
};

}  // namespace

class PrintCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // The etalon in view is printed from its own file.
  void SourceDocumentPrinted() {
    PrintWindow window;
    const std::string etalon = window.Path("level.docx");
    std::filesystem::copy_file(Fixture("plain.docx"), etalon);
    const std::string before = ReadBytes(etalon);
    window.state().last_etalon_path = etalon;
    window.form().SetPanelText(2, "Etalon");
    window.PutText("a szerkesztőben más szöveg áll");
    window.Print();

    QCOMPARE(window.prompter().shown().size(), std::size_t{1});
    QCOMPARE(window.prompter().shown()[0].text,
             std::string(kQuestionStart) + "Irodai");
    QVERIFY(window.prompter().shown()[0].buttons == MessageButtons::kYesCancel);
    QCOMPARE(window.printed, std::vector<std::string>{window.Path("tmp.pdf")});
    const QString text = PdfText(window.Path("tmp.pdf"));
    QVERIFY2(text.contains(QStringLiteral("Árvíztűrő tükörfúrógép")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("szerkesztőben")));
    QVERIFY(std::filesystem::exists(window.Path("tmp.txt")));
    QCOMPARE(ReadBytes(etalon), before);
  }

  // The editor's text on A4: the print margins in the typing view, 1.5 cm
  // on the left in the evaluation views; pilcrows left out where the view
  // shows them only on the screen.
  void EditorTextPrintedWithTheViewsMargins_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<double>("left_cm");
    QTest::addColumn<bool>("pilcrows_printed");
    QTest::newRow("typing") << "" << 2.5 << true;
    QTest::newRow("evaluation") << "Javítás" << 1.5 << true;
    QTest::newRow("statistics") << "Statisztika" << 1.5 << false;
    QTest::newRow("results") << "Eredmények" << 2.5 << false;
  }

  void EditorTextPrintedWithTheViewsMargins() {
    QFETCH(QString, view);
    QFETCH(double, left_cm);
    QFETCH(bool, pilcrows_printed);
    PrintWindow window;
    window.form().SetPanelText(2, FromQString(view));
    window.PutText("Nyomtatott első sor¶\nMásodik sor¶");
    window.editor()->moveCursor(QTextCursor::End);
    window.Print();

    QCOMPARE(window.printed.size(), std::size_t{1});
    const QString text = PdfText(window.printed[0]);
    QVERIFY2(text.contains(QStringLiteral("Nyomtatott első sor")),
             qPrintable(text));
    QCOMPARE(text.contains(QChar(0x00B6)), pilcrows_printed);
    QCOMPARE(window.editor()->toPlainText().contains(QChar(0x00B6)),
             pilcrows_printed);
    const double left = FirstWordLeftCm(window.printed[0]);
    QVERIFY2(std::abs(left - left_cm) < 0.3, qPrintable(QString::number(left)));
    // The editor as it was: still modified, the caret at the start.
    QVERIFY(window.editor()->document()->isModified());
    QCOMPARE(window.editor()->textCursor().position(), 0);
  }

  void NothingPrinted_data() {
    QTest::addColumn<bool>("competition");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::newRow("competition") << true << false << int(Answer::kYes) << 0;
    QTest::newRow("empty editor") << false << true << int(Answer::kYes) << 0;
    QTest::newRow("cancelled") << false << false << int(Answer::kCancel) << 1;
  }

  void NothingPrinted() {
    QFETCH(bool, competition);
    QFETCH(bool, empty);
    QFETCH(int, answer);
    QFETCH(int, questions);
    PrintWindow window;
    window.state().competition_mode = competition;
    if (!empty) window.PutText("Szöveg");
    window.Print(Answer(answer));
    QCOMPARE(int(window.prompter().shown().size()), questions);
    QVERIFY(window.printed.empty());
    QVERIFY(!std::filesystem::exists(window.Path("tmp.pdf")));
  }

  // A picture to go under the text (a timed writing's chart under its
  // evaluation) is printed there, at its size on paper.
  void ClosingPicturePrintedUnderTheText() {
    PrintWindow window;
    window.form().SetPanelText(2, kEvaluationViewMode);
    window.PutText("  Le\xC3\xBCt\xC3\xA9ssz\xC3\xA1m:  143");
    MinuteSeries minutes;
    minutes.minutes = {{61, 1}, {62, 2}, {20, 0}};
    minutes.average_keystrokes = 143.0 / 3;
    window.form().word_processor().printing().closing_picture = [&] {
      return std::optional<RtfPicture>(MinuteChartPicture(minutes));
    };
    window.Print();
    QCOMPARE(window.printed.size(), std::size_t{1});
    QVERIFY(PdfText(window.printed[0]).contains(QStringLiteral("143")));
    QProcess tool;
    tool.start(
        QStringLiteral("pdfimages"),
        {QStringLiteral("-list"), QString::fromStdString(window.printed[0])});
    tool.waitForFinished(30000);
    // A heading of two lines, then one line per image: page, number, type,
    // width, height, …, x-ppi, y-ppi, …
    const QStringList rows = QString::fromUtf8(tool.readAllStandardOutput())
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 3);
    const QStringList image =
        rows[2].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(image[3], QStringLiteral("945"));
    QCOMPARE(image[4], QStringLiteral("472"));
    QCOMPARE(image[12], QStringLiteral("150"));
  }

  // The toolbar's button asks the same question as the menu item.
  void PrintButtonPrints() {
    PrintWindow window;
    window.PutText("Szöveg");
    QAction* button =
        window.form().findChild<QAction*>(QStringLiteral("PrintButton"));
    QVERIFY(button != nullptr);
    window.prompter().Queue(Answer::kCancel);
    button->trigger();
    QCOMPARE(ShownTexts(window.prompter()),
             std::vector<std::string>{std::string(kQuestionStart) + "Irodai"});
    QVERIFY(window.printed.empty());
  }

  // Without a printer set up the user learns where the PDF is.
  void NoPrinterNamesThePdf() {
    PrintWindow window;
    window.printer_ready = false;
    window.PutText("Szöveg nyomtató nélkül");
    window.Print();
    QCOMPARE(window.prompter().shown().size(), std::size_t{2});
    const ScriptedPrompter::Shown& told = window.prompter().shown()[1];
    QVERIFY(told.kind == MessageKind::kInformation);
    QVERIFY2(told.text.find(window.Path("tmp.pdf")) != std::string::npos,
             told.text.c_str());
    QVERIFY(PdfText(window.Path("tmp.pdf"))
                .contains(QStringLiteral("nyomtató nélkül")));
  }

  // A source the word processor cannot open: its reason, nothing printed.
  void UnreadableSourceReported() {
    PrintWindow window;
    const std::string work = window.Path("locked.odt");
    std::filesystem::copy_file(Fixture("locked.odt"), work);
    window.state().last_work_path = work;
    window.form().SetPanelText(2, "Dolgozat");
    window.PutText("Szöveg");
    window.Print();
    QCOMPARE(window.prompter().shown().size(), std::size_t{2});
    QVERIFY(window.prompter().shown()[1].kind == MessageKind::kError);
    QVERIFY(window.prompter().shown()[1].text.rfind("Word RTF ", 0) == 0);
    QVERIFY(window.printed.empty());
  }
};

}  // namespace billora

QTEST_MAIN(billora::PrintCommandTest)
#include "print_command_test.moc"
