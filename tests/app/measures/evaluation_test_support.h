#pragma once
// A student's station in a temporary data root for the evaluation tests: a
// main window whose messages are scripted, the work file, the student's
// working and shared folders and the day's files inside the root, the
// line-by-line practice etalon chosen, and helpers to put a typed or stored
// work in place and to read what the evaluation left on disk.

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/measures/evaluation_command.h"
#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "engine/records/etalon_analysis.h"
#include "engine/records/evaluation_files.h"
#include "engine/shell/styled_document.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "tests/engine/measures/comparison_fixtures.h"

namespace billora::evaluation_test {

// CP1250 from UTF-8 source text.
inline std::string Cp(const char* utf8) { return Utf8ToCp1250(utf8); }
inline std::string Utf8(const std::string& cp1250) {
  return Cp1250ToUtf8(cp1250);
}

// Records every message; answers from a queue, or from a handler that may
// also change the world before it answers.
class RecordingPrompter : public Prompter {
 public:
  struct Shown {
    MessageKind kind;
    MessageButtons buttons;
    std::string text;
  };

  Answer Ask(MessageKind kind, MessageButtons buttons,
             const std::string& text) override {
    shown_.push_back({kind, buttons, text});
    if (handler) return handler(shown_.back());
    if (!answers_.empty()) {
      const Answer answer = answers_.front();
      answers_.pop_front();
      return answer;
    }
    return buttons == MessageButtons::kOk ? Answer::kOk : Answer::kNo;
  }

  void Queue(Answer answer) { answers_.push_back(answer); }
  const std::vector<Shown>& shown() const { return shown_; }
  std::vector<std::string> texts() const {
    std::vector<std::string> all;
    for (const Shown& shown : shown_) all.push_back(shown.text);
    return all;
  }

  std::function<Answer(const Shown&)> handler;

 private:
  std::deque<Answer> answers_;
  std::vector<Shown> shown_;
};

using test::ReadFixture;

inline std::string FixturePath(const std::string& name) {
  return std::string(BILLORA_TEST_DATA) + "/comparison/" + name;
}

// The lines to copy of an etalon fixture (after its title and blank line).
inline std::vector<std::string> EtalonTextLines(const std::string& name) {
  return test::FixtureTextLines(name);
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(std::filesystem::path(Utf8(path)), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool Exists(const std::string& path) {
  return std::filesystem::exists(std::filesystem::path(Utf8(path)));
}

class Station {
 public:
  static constexpr char kEtalon[] = "etalon_lines.txt";

  Station() {
    QStandardPaths::setTestModeEnabled(true);
    form_ = std::make_unique<TMainForm>(&prompter_);
    EvaluationEnvironment& environment = command().environment();
    StorageLayout& layout = environment.layout;
    layout.temp_folder = Root();
    layout.work_file = Root() + "Temp.RTF";
    layout.user_work_folder = Root() + "Billora/9A/KissAnna/";
    layout.student_folder = Root() + "DOLGOZAT/9A/KissAnna/";
    layout.daily_file = layout.user_work_folder + "1213KA.RTF";
    layout.shared_daily_file = layout.student_folder + "1213KA.RTF";
    layout.work_dialog_folder = Root() + "DOLGOZAT/";
    std::filesystem::create_directories(Utf8(layout.user_work_folder));
    std::filesystem::create_directories(Utf8(layout.student_folder));
    environment.identity.monogram = "KA";
    environment.computer_name = "GEP01";
    environment.user_name = "anna";
    command().hooks().play_warning_sound = [this] { ++warning_sounds_; };
    command().hooks().exit_program = [this] { ++exits_; };
    ProgramState& state = form_->state();
    state.title_name = "Kiss Anna   9.A";
    ChooseEtalon(kEtalon);
  }

  TMainForm& form() { return *form_; }
  EvaluationCommand& command() { return form_->evaluation(); }
  QTextEdit* editor() { return form_->Editor(); }
  ProgramState& state() { return form_->state(); }
  RecordingPrompter& prompter() { return prompter_; }
  const StorageLayout& layout() { return command().environment().layout; }
  int warning_sounds() const { return warning_sounds_; }
  int exits() const { return exits_; }

  // The temporary data root as a path text ending with "/".
  std::string Root() const { return FromQString(dir_.path()) + "/"; }

  void ChooseEtalon(const std::string& name) {
    EtalonSettings settings;
    settings.plain_text = true;
    ProgramState& state = form_->state();
    state.etalon = AnalyseEtalon(ReadFixture(name), settings);
    state.etalon_chosen = true;
    state.last_etalon_path = FixturePath(name);
  }

  // A work just typed: the editor holds its lines, the clock ran for
  // `minutes`.
  void TypeWork(const std::vector<std::string>& lines, double minutes = 5) {
    editor()->setPlainText(
        ToQString(JoinCrLf(lines))
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    editor()->document()->setModified(true);
    ProgramState& state = form_->state();
    state.work_start_tick = 0;
    state.elapsed_ms = static_cast<qint64>(minutes * 60 * 1000);
    state.current_keystrokes = 100;
  }

  // A work chosen from a file for evaluation, shown in the editor.
  std::string StoreWork(const std::string& name,
                        const std::string& cp1250_text) {
    const std::string path = Root() + "DOLGOZAT/" + name;
    SaveMarkedDocument(DocumentFromText(cp1250_text, CharFormat{}),
                       std::filesystem::path(Utf8(path)));
    editor()->setPlainText(
        ToQString(cp1250_text)
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    editor()->document()->setModified(false);
    ProgramState& state = form_->state();
    state.stored_work_loaded = true;
    state.last_work_path = path;
    return path;
  }

  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (QTextBlock block = editor()->document()->begin(); block.isValid();
         block = block.next()) {
      lines.push_back(FromQString(block.text()));
    }
    return lines;
  }

  // The first editor line that starts with `prefix`; -1 when none does.
  int LineStarting(const std::string& prefix) {
    const std::vector<std::string> lines = Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].starts_with(prefix)) return static_cast<int>(i);
    }
    return -1;
  }

  QTextCharFormat FormatAt(int line, int column) {
    QTextCursor cursor(editor()->document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
    return cursor.charFormat();
  }

 private:
  QTemporaryDir dir_;
  RecordingPrompter prompter_;
  std::unique_ptr<TMainForm> form_;
  int warning_sounds_ = 0;
  int exits_ = 0;
};

// The etalon's lines with a misspelt word on line `index`.
inline std::vector<std::string> WorkWithErrorOn(std::vector<std::string> lines,
                                                size_t index,
                                                const std::string& from,
                                                const std::string& to) {
  std::string& line = lines[index];
  const size_t at = line.find(from);
  if (at != std::string::npos) line.replace(at, from.size(), to);
  return lines;
}

}  // namespace billora::evaluation_test
