// The window's word-processor bridge without LibreOffice: the office
// processes reported at start-up and on request, and what the editor loads
// from a conversion (the twin without the page-header group, no empty lines
// at the top, the conversion's own reason when it failed).

#include "app/shell/word_processor_bridge.h"

#include <QTest>

#include "engine/shell/document_rules.h"
#include "tests/app/shell/document_test_support.h"
#include "tests/app/window/startup_support.h"

namespace billora {

using document_test::Cp;
using document_test::ShownTexts;
using document_test::Window;
using document_test::WriteWork;

namespace {

std::string InstancesText(int count) {
  return "A Word " + std::to_string(count) + " p\xE9ld\xE1nya, \r\n\r\n" +
         "vagy az MS Outlook fut! Be kell bez\xE1rni!";
}

}  // namespace

class WordProcessorBridgeTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void CountWordInstances_data() {
    QTest::addColumn<int>("running");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
  }

  void CountWordInstances() {
    QFETCH(int, running);
    Window window;
    WordProcessorBridge& bridge = window.form().word_processor();
    std::vector<int> excluded = {-1};
    bridge.count_processes = [&](const std::vector<int>& own) {
      excluded = own;
      return running;
    };
    QCOMPARE(bridge.CountWordInstances(), running);
    // No instance of the program's own runs yet, so none is left out.
    QVERIFY(excluded.empty());
    if (running == 0) {
      QVERIFY(window.prompter().shown().empty());
    } else {
      QCOMPARE(ShownTexts(window.prompter()),
               std::vector<std::string>{InstancesText(running)});
      QVERIFY(window.prompter().shown()[0].kind == MessageKind::kError);
    }
  }

  void StartupReportsOfficeProcesses_data() {
    QTest::addColumn<int>("running");
    QTest::newRow("none") << 0;
    QTest::newRow("two") << 2;
  }

  void StartupReportsOfficeProcesses() {
    QFETCH(int, running);
    startup_test::Machine machine;
    machine.office_processes = running;
    QVERIFY(machine.Start());
    QCOMPARE(machine.Shown(InstancesText(2)), running == 2);
  }

  // The editor takes the twin without the page-header group when there is
  // one, and at most four empty lines at its top go.
  void ConvertedDocumentLoaded_data() {
    QTest::addColumn<bool>("twin");
    QTest::addColumn<int>("empty_lines");
    QTest::addColumn<QString>("shown");
    QTest::newRow("twin, two empty lines") << true << 2 << "Szöveg";
    QTest::newRow("twin, five empty lines") << true << 5 << "\nSzöveg";
    QTest::newRow("no twin") << false << 0 << "Fejléc\nSzöveg";
  }

  void ConvertedDocumentLoaded() {
    QFETCH(bool, twin);
    QFETCH(int, empty_lines);
    QFETCH(QString, shown);
    Window window;
    const std::string twin_path = window.Path("tmp2.rtf");
    document_test::WriteBytes(twin_path, "stale");
    window.commands().hooks().convert_to_rtf = [&](const std::string&,
                                                   const std::string& target) {
      WriteWork(target, Cp("Fejléc\r\nSzöveg"));
      if (twin) {
        std::string lines;
        for (int i = 0; i < empty_lines; ++i) lines += "\r\n";
        WriteWork(twin_path, lines + Cp("Szöveg"));
      }
      return true;
    };
    const std::string path = window.Path("level.docx");
    document_test::WriteBytes(path, "PK");
    QVERIFY(window.commands().OpenDocument(path, OpenRoute::kWordProcessor));
    QCOMPARE(window.editor()->toPlainText(), shown);
  }

  // A failed conversion tells why, in the program's words for it.
  void FailedConversionGivesItsReason() {
    Window window;
    window.commands().hooks().convert_to_rtf =
        [](const std::string&, const std::string&) { return false; };
    window.commands().hooks().conversion_failure_text = [] {
      return std::string("Word RTF jelszóval védett");
    };
    const std::string path = window.Path("level.odt");
    document_test::WriteBytes(path, "PK");
    QVERIFY(!window.commands().OpenDocument(path, OpenRoute::kWordProcessor));
    QCOMPARE(ShownTexts(window.prompter()),
             std::vector<std::string>{"Word RTF jelszóval védett"});
    QVERIFY(window.editor()->document()->isEmpty());
    QCOMPARE(window.form().PanelText(2), std::string(kWordDocumentMode));
  }
};

}  // namespace billora

QTEST_MAIN(billora::WordProcessorBridgeTest)
#include "word_processor_bridge_test.moc"
