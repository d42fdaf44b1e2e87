// Decoding a work code selected in the displayed work: the computer and user
// it names, the warning when today's work file lost its marker, the warning
// for a selection that holds no work code, and nothing at all without
// today's work file or outside teacher mode.

#include "app/records/code_command.h"

#include <QAction>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <fstream>
#include <string>

#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "engine/records/work_code.h"

namespace billora {
namespace {

// Turns a UTF-8 literal into the engine's string through FromQString, so accented letters such as
// the "ó" of "Kód" reach AppendWorkCode and the editor in the form the command reads back.
std::string Cp(const char* utf8) {
  return FromQString(QString::fromUtf8(utf8));
}

// The end of an evaluation report's last row as a student station writes
// it: "  Kód: ", the code of "Sz:" computer "F:" user, and a space.
std::string ReportRow(const char* row, const std::string& computer,
                      const std::string& user) {
  return AppendWorkCode(Cp(row), computer, user);
}

// kNone leaves no daily file at all; kMarked and kUnmarked differ only in the RTF header word, and
// the unmarked one is the case that earns the "Wordben módosítva!" warning.
enum class DailyFile { kNone, kMarked, kUnmarked };

void WriteDailyFile(const std::string& path, DailyFile kind) {
  // Returns before any stream is opened, so the shared daily path stays absent, which is the case
  // where the command shows nothing.
  if (kind == DailyFile::kNone) return;
  std::ofstream out(path, std::ios::binary);
  // Only the header matters: "\rtf2" for a marked file, "\rtf1" otherwise; the body text "work" is
  // never looked at.
  out << (kind == DailyFile::kMarked ? "{\\rtf2\\ansi work}"
                                     : "{\\rtf1\\ansi work}");
}

// Selects `from` .. `to` (positions) in the editor; -1 selects to the end.
void Select(QTextEdit& editor, int from, int to) {
  QTextCursor cursor(editor.document());
  cursor.setPosition(from);
  if (to < 0) {
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  } else {
    // The anchor stays at `from`, so equal `from` and `to` give a cursor with no selection, as in
    // the "nothing selected" row (3, 3).
    cursor.setPosition(to, QTextCursor::KeepAnchor);
  }
  editor.setTextCursor(cursor);
}

}  // namespace

class CodeCommandTest : public QObject {
  Q_OBJECT

 private:
  // Each test builds its own station in a fresh temporary folder; only the student folder and
  // today's shared daily file are set in the layout.
  struct Station {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    TMainForm form{&prompter};

    // The daily file is written after its path is set, then teacher mode and the CodeItem action
    // are switched together, so the menu item is enabled exactly when teacher mode is on.
    Station(DailyFile daily, bool teacher) {
      StorageLayout& layout = form.state().startup.layout;
      layout.student_folder = FromQString(dir.path()) + "/";
      layout.shared_daily_file = layout.student_folder + "1213TNR.RTF";
      WriteDailyFile(layout.shared_daily_file, daily);
      form.state().teacher_mode = teacher;
      form.EnableAction("CodeItem", teacher);
    }
    QTextEdit& editor() { return *form.Editor(); }
    // Runs the command through the menu action, the same way a click on the menu item would.
    void Decode() { form.ActionNamed(QStringLiteral("CodeItem"))->trigger(); }
  };

 private slots:
  // Test mode keeps QStandardPaths away from the real user folders.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void DecodesTheSelectedCode_data() {
    QTest::addColumn<int>("daily");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    // 40 characters: the whole row is within reach of the decoding.
    const QString row =
        ToQString(ReportRow("5 (jeles)", "TEREM2-PC05", "kovacsp"));
    // The labels make the decoded text 41 characters long: it is cut at 40,
    // and the user name loses its last letter.
    const QString decoded =
        QString::fromUtf8("\r\nSzámítógép: TEREM2-PC05\r\nFelhasználó: kovacs");
    const QString select_code = QString::fromUtf8(
        "\r\nJelölje ki a \"Kód:...\" kezdetű szövegrészt\r\n"
        "a tanuló munkájában!\r\n");
    // Position of the "Kód: " mark in the row; starting the selection five characters later cuts
    // off the mark and turns the row into the no-code warning.
    const int code_at = row.indexOf(QString::fromUtf8("Kód: "));
    const int info = int(MessageKind::kInformation);
    const int warning = int(MessageKind::kWarning);
    const int marked = int(DailyFile::kMarked);

    QTest::newRow("the whole report row")
        << marked << row << 0 << -1 << info << decoded;
    QTest::newRow("from the code mark")
        << marked << row << code_at << -1 << info << decoded;
    QTest::newRow("across a line end")
        << marked
        << QStringLiteral("5\n") +
               ToQString(ReportRow("", "TEREM2-PC05", "kovacsp"))
        << 0 << -1 << info << decoded;
    // The grade row reaches past 40 characters: the code is read whole.
    const QString grade_row = ToQString(
        ReportRow("  Osztályzat: 5 (jeles)", "DESKTOP-7QK2M1A", "anna"));
    const QString long_name =
        QString::fromUtf8("\r\nSzámítógép: DESKTOP-7QK2M1A\r\nFelhasználó: an");
    QTest::newRow("the whole grade row")
        << marked << grade_row << 0 << -1 << info << long_name;
    QTest::newRow("the grade row's code")
        << marked << grade_row
        << int(grade_row.indexOf(QString::fromUtf8("Kód: "))) << -1 << info
        << long_name;
    QTest::newRow("the work file changed in a word processor")
        << int(DailyFile::kUnmarked) << row << 0 << -1 << warning
        << QString::fromUtf8("Wordben módosítva!\r\n") + decoded;
    QTest::newRow("the code without its mark")
        << marked << row << code_at + 5 << -1 << warning << select_code;
    // An empty selection at position 3 still yields the warning, not silence.
    QTest::newRow("nothing selected")
        << marked << row << 3 << 3 << warning << select_code;
    QTest::newRow("a selection that is no work code")
        << marked << QString::fromUtf8("Hibaezrelék: 2,42 Nettó: 1873") << 0
        << -1 << warning << select_code;
    // 36 spaces put the five-character mark at positions 36 to 40, so it no longer lies wholly
    // within the first 40 characters and is not found.
    QTest::newRow("the mark beyond the first 40 characters")
        << marked << QString(36, QLatin1Char(' ')) + row.mid(code_at) << 0 << -1
        << warning << select_code;
    // With no computer or user part, the message carries neither label, only the decoded text
    // between line ends.
    QTest::newRow("an empty code")
        << marked << QString::fromUtf8("Kód: 1212 ") << 0 << -1 << info
        << QStringLiteral("\r\n1212\r\n");
  }

  // Every row expects exactly one message with an OK button, of the given kind and with the given
  // text.
  void DecodesTheSelectedCode() {
    QFETCH(int, daily);
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, kind);
    QFETCH(QString, message);
    Station station(static_cast<DailyFile>(daily), true);
    station.editor().setPlainText(text);
    Select(station.editor(), from, to);

    station.Decode();

    const auto& shown = station.prompter.shown();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(int(shown[0].kind), kind);
    QCOMPARE(shown[0].buttons, MessageButtons::kOk);
    QCOMPARE(ToQString(shown[0].text), message);
  }

  // Without today's daily file no message appears, and the selection collapses with the caret
  // moved to position 0.
  void WithoutTodaysWorkFileOnlyTheCaretMoves() {
    Station station(DailyFile::kNone, true);
    station.editor().setPlainText(
        ToQString(ReportRow("Osztályzat: 5", "PC05", "kovacs")));
    Select(station.editor(), 10, -1);

    station.Decode();

    QVERIFY(station.prompter.shown().empty());
    QVERIFY(!station.editor().textCursor().hasSelection());
    QCOMPARE(station.editor().textCursor().position(), 0);
  }

  // Outside teacher mode the action is disabled, and even a direct call to CodeItemClick neither
  // shows a message nor touches the selection.
  void NothingOutsideTeacherMode() {
    Station station(DailyFile::kMarked, false);
    station.editor().setPlainText(
        ToQString(ReportRow("Osztályzat: 5", "PC05", "kovacs")));
    Select(station.editor(), 10, -1);
    QVERIFY(!station.form.ActionNamed(QStringLiteral("CodeItem"))->isEnabled());

    // Even when called past the disabled menu item.
    station.form.code().CodeItemClick();

    QVERIFY(station.prompter.shown().empty());
    QVERIFY(station.editor().textCursor().hasSelection());
  }

  void ReachedByCtrlD() {
    Station station(DailyFile::kMarked, true);
    QAction* item = station.form.ActionNamed(QStringLiteral("CodeItem"));
    QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    QCOMPARE(item->text(), QString::fromUtf8("&Dekódolás"));
    station.editor().setPlainText(
        ToQString(ReportRow("Osztályzat: 5", "PC05", "kovacs")));
    Select(station.editor(), 0, -1);
    station.form.show();
    station.form.activateWindow();
    // The window must be active and the editor focused, or the Ctrl+D key click would not reach
    // the action's shortcut.
    QVERIFY(QTest::qWaitForWindowActive(&station.form));
    station.editor().setFocus();

    QTest::keyClick(&station.editor(), Qt::Key_D, Qt::ControlModifier);

    QCOMPARE(station.prompter.shown().size(), std::size_t{1});
    QCOMPARE(ToQString(station.prompter.shown()[0].text),
             QString::fromUtf8("\r\nSzámítógép: PC05\r\nFelhasználó: kovacs"));
  }
};

}  // namespace billora

QTEST_MAIN(billora::CodeCommandTest)
#include "code_command_test.moc"
