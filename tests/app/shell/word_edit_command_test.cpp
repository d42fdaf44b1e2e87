// WordClick with a stand-in for Writer: a script that records how it was
// started and, like a user editing and saving, adds a line to the document
// before it exits. The editor's text goes through the real LibreOffice to
// the file Writer opens.

#include "app/shell/word_edit_command.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "app/shell/word_processor_bridge.h"
#include "tests/app/shell/document_test_support.h"

namespace billora {

using namespace document_test;

namespace {

constexpr char kAddedLine[] = "Writerben hozzáírt sor";

// The stand-in: its arguments, one per line, into "args.txt", the locale it
// was started under into "locale.txt"; with `edit`
// a line added to the document it was given (RTF: a paragraph before the
// closing brace; other files: a line at the end).
std::string WriteFakeWriter(const std::string& folder, bool edit) {
  const std::string path = folder + "fake-soffice";
  std::ofstream script(path);
  script << "#!/usr/bin/python3\n"
            "import os, sys, time\n"
            "open("
         << '"' << folder
         << "args.txt\", 'w').write('\\n'.join(sys.argv[1:]))\n"
            "open("
         << '"' << folder
         << "locale.txt\", 'w').write(os.environ.get('LC_ALL', ''))\n"
            "time.sleep(0.5)\n";
  if (edit) {
    script << "f = sys.argv[-1]\n"
              "if not f.startswith('-'):\n"
              "    data = open(f, 'rb').read()\n"
              "    if f.endswith('.rtf'):\n"
              "        end = data.rindex(b'}')\n"
              "        data = data[:end] + b'\\\\par Writerben "
              "hozz\\\\\\'e1\\\\\\'edrt sor' + data[end:]\n"
              "    else:\n"
              "        data += b'\\r\\nWriterben hozz\\xe1\\xedrt sor'\n"
              "    open(f, 'wb').write(data)\n";
  }
  script.close();
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

struct EditWindow : Window {
  explicit EditWindow(bool edit = true) {
    state().teacher_mode = true;
    command().writer_program =
        QString::fromStdString(WriteFakeWriter(Folder(), edit));
  }
  WordEditCommand& command() { return form().word_processor().editing(); }
  void Click() { form().ActionNamed(QStringLiteral("WordItem"))->trigger(); }
  bool WaitForWriter() {
    if (!command().writer_running()) return false;
    QSignalSpy closed(&command(), &WordEditCommand::WriterClosed);
    return closed.wait(30000);
  }
  QStringList Arguments() {
    QFile file(QString::fromStdString(Path("args.txt")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  }
};

}  // namespace

class WordEditCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // The editor's text opened in Writer on A4 with the view's margins; the
  // program is usable while Writer runs, and what was written there comes
  // back as the editor's modified text.
  void EditorTextEditedInWriter_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("typing") << ""
                            << "\\margl1417"
                            << "\\margr1134";
    QTest::newRow("evaluation") << "Javítás"
                                << "\\margl850"
                                << "\\margr567";
  }

  void EditorTextEditedInWriter() {
    QFETCH(QString, view);
    QFETCH(QString, left);
    QFETCH(QString, right);
    EditWindow window;
    window.form().SetPanelText(2, FromQString(view));
    window.PutText("Első sor¶\nMásodik sor");
    window.Click();

    QVERIFY2(window.command().writer_running(),
             ShownTexts(window.prompter()).empty()
                 ? "no message"
                 : ShownTexts(window.prompter()).front().c_str());
    QVERIFY(!window.editor()->document()->isModified());
    QCOMPARE(window.editor()->textCursor().position(), 0);
    // Not modal: the editor takes typing while Writer is open.
    QVERIFY(!window.editor()->isReadOnly());
    QVERIFY(window.WaitForWriter());

    const QStringList arguments = window.Arguments();
    const std::string edited = window.Path("szerkesztes.rtf");
    QCOMPARE(arguments.mid(0, 3),
             (QStringList{"--writer", "--nologo", "--norestore"}));
    QVERIFY(arguments.at(3).startsWith(
        QStringLiteral("-env:UserInstallation=file://")));
    QVERIFY(!arguments.at(3).contains(
        QString::fromStdString(WordProcessorBridge::ProfileFolder())));
    QCOMPARE(arguments.last(), QString::fromStdString(edited));
    const std::string rtf = ReadBytes(edited);
    QVERIFY(rtf.find(left.toStdString()) != std::string::npos);
    QVERIFY(rtf.find(right.toStdString()) != std::string::npos);

    const QString text = window.editor()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("Első sor")), qPrintable(text));
    QVERIFY(text.contains(QString::fromUtf8(kAddedLine)));
    QVERIFY(!text.contains(QChar(0x00B6)));  // pilcrows left out for Writer
    QVERIFY(window.editor()->document()->isModified());
  }

  // The document the view stands for is opened itself and read back when
  // Writer changed it; an unchanged one leaves the editor alone.
  void SourceDocumentReadBack_data() {
    QTest::addColumn<bool>("edit");
    QTest::newRow("changed") << true;
    QTest::newRow("unchanged") << false;
  }

  void SourceDocumentReadBack() {
    QFETCH(bool, edit);
    EditWindow window(edit);
    const std::string source = window.Path("eszkoz.txt");
    WriteBytes(source, "Eredeti sor");
    window.state().office_document_path = source;
    window.form().SetPanelText(2, "Word dokumentum");
    window.PutText("a szerkesztő szövege");
    window.Click();
    QVERIFY(window.WaitForWriter());
    QCOMPARE(window.Arguments().last(), QString::fromStdString(source));
    const QString text = window.editor()->toPlainText();
    if (edit) {
      QCOMPARE(text,
               QStringLiteral("Eredeti sor\n") + QString::fromUtf8(kAddedLine));
    } else {
      QCOMPARE(text, QStringLiteral("a szerkesztő szövege"));
    }
  }

  // Nothing in student mode; a new document when there is nothing to hand
  // over.
  void WhatIsStarted_data() {
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<bool>("started");
    QTest::newRow("student") << false << false;
    QTest::newRow("teacher, empty editor") << true << true;
  }

  void WhatIsStarted() {
    QFETCH(bool, teacher);
    QFETCH(bool, started);
    EditWindow window;
    window.state().teacher_mode = teacher;
    window.Click();
    QCOMPARE(window.command().writer_running(), started);
    if (!started) return;
    QVERIFY(window.WaitForWriter());
    QCOMPARE(window.Arguments().size(), 4);  // no document named
    QVERIFY(window.editor()->document()->isEmpty());
    QFile locale(QString::fromStdString(window.Path("locale.txt")));
    QVERIFY(locale.open(QIODevice::ReadOnly));
    QCOMPARE(locale.readAll(), QByteArray("hu_HU.UTF-8"));
  }

  // The real LibreOffice started in Writer's environment, under a user's
  // English locale, settles on Hungarian for its interface (which it only
  // does with its Hungarian language pack installed).
  void WriterRunsInHungarian() {
    QTemporaryDir profile;
    QProcessEnvironment environment = WordEditCommand::WriterEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en_US"));
    QProcess office;
    office.setProcessEnvironment(environment);
    office.start(
        QStringLiteral("soffice"),
        {QStringLiteral("--headless"), QStringLiteral("--terminate_after_init"),
         QStringLiteral("-env:UserInstallation=") +
             QUrl::fromLocalFile(profile.path()).toString()});
    QVERIFY(office.waitForFinished(120000));
    QFile settings(profile.path() +
                   QStringLiteral("/user/registrymodifications.xcu"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray text = settings.readAll();
    QVERIFY2(text.contains("<prop oor:name=\"ooLocale\" "
                           "oor:op=\"fuse\"><value>hu</value>"),
             "Writer's interface is not Hungarian");
  }
};

}  // namespace billora

QTEST_MAIN(billora::WordEditCommandTest)
#include "word_edit_command_test.moc"
