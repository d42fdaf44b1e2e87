#pragma once
// A student's station in a temporary data root for the etalon and work
// choice tests: a main window with scripted messages and file dialogs, the
// folders of start-up inside the root, a clock that moves only when told,
// and helpers to write etalon and work files there.

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/measures/evaluation_command.h"
#include "app/records/choice_commands.h"
#include "app/shell/document_commands.h"
#include "app/shell/document_dialogs.h"
#include "app/shell/editor_text.h"
#include "app/shell/main_form.h"
#include "app/shell/qt_text.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/writing_aids.h"
#include "engine/measures/scoring.h"
#include "engine/records/evaluation_files.h"
#include "engine/shell/styled_document.h"
#include "tests/app/measures/evaluation_test_support.h"

namespace billora::choice_test {

using evaluation_test::Cp;
using evaluation_test::RecordingPrompter;

// A monotonic tick and a wall clock that move only when told.
struct FakeClock {
  qint64 tick = 1000000;
  QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(9, 15, 0));

  void Attach(TMainForm& form) {
    TypingClock clock;
    clock.tick_ms = [this] { return tick; };
    clock.now = [this] { return now; };
    form.aids().SetClock(clock);
    form.choices().hooks().now = [this] { return now; };
  }
  void Advance(qint64 ms) {
    tick += ms;
    now = now.addMSecs(ms);
  }
};

class ChoiceStation {
 public:
  ChoiceStation() {
    QStandardPaths::setTestModeEnabled(true);
    form_ = std::make_unique<TMainForm>(&prompter_);
    form_->documents().SetDialogs(&dialogs_);

    StorageLayout& layout = form_->state().startup.layout;
    layout.data_root = Root();
    layout.temp_folder = Root() + "tmp/";
    layout.work_file = Root() + "Temp.RTF";
    layout.user_work_folder = Root() + "Billora/9A/KissAnna/";
    layout.student_folder = Root() + "DOLGOZAT/9A/KissAnna/";
    layout.daily_file = layout.user_work_folder + "1213KA.RTF";
    layout.shared_daily_file = layout.student_folder + "1213KA.RTF";
    layout.work_dialog_folder = Root() + "DOLGOZAT/";
    layout.etalon_dialog_folder = Root() + "ETALON/";
    for (const std::string* folder :
         {&layout.temp_folder, &layout.user_work_folder, &layout.student_folder,
          &layout.etalon_dialog_folder}) {
      std::filesystem::create_directories(*folder);
    }
    form_->state().startup.identity.monogram = "KA";
    form_->state().title_name = "Kiss Anna   9.A";

    EvaluationEnvironment& evaluation = form_->evaluation().environment();
    evaluation.layout = layout;
    evaluation.identity.monogram = "KA";
    evaluation.computer_name = "GEP01";
    evaluation.user_name = "anna";
    form_->evaluation().hooks().exit_program = [] {};
    DocumentEnvironment& documents = form_->documents().environment();
    documents.work_file = layout.work_file;
    documents.temp_folder = layout.temp_folder;
    documents.user_work_folder = layout.user_work_folder;

    ChoiceHooks& hooks = form_->choices().hooks();
    hooks.beep = [this] { ++beeps_; };
    hooks.pause = [](int) {};
    hooks.pick_duration = [](QMenu&) {};
  }

  TMainForm& form() { return *form_; }
  ChoiceCommands& choices() { return form_->choices(); }
  ProgramState& state() { return form_->state(); }
  RecordingPrompter& prompter() { return prompter_; }
  ScriptedDocumentDialogs& dialogs() { return dialogs_; }
  int beeps() const { return beeps_; }

  // The temporary data root, ending with "/".
  std::string Root() const { return FromQString(dir_.path()) + "/"; }

  // A file of the etalon folder with these bytes.
  std::string WriteEtalon(const std::string& name, const std::string& bytes) {
    return WriteFile(state().startup.layout.etalon_dialog_folder + name, bytes);
  }

  std::string WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(
        std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // A work saved by the program (marked RTF) in the work folder.
  std::string WriteMarkedWork(const std::string& name,
                              const std::string& cp1250_text) {
    const std::string path = state().startup.layout.work_dialog_folder + name;
    std::filesystem::create_directories(
        state().startup.layout.work_dialog_folder);
    SaveMarkedDocument(DocumentFromText(cp1250_text, CharFormat{}), path);
    return path;
  }

  // The dialogs answer with `path`, then the command runs.
  void ChooseEtalon(const std::string& path) {
    dialogs_.QueueOpen(OpenDialogChoice{path, false});
    choices().EtlKijelolClick();
  }
  void ChooseWork(const std::string& path) {
    dialogs_.QueueOpen(OpenDialogChoice{path, false});
    choices().DolgBetoltClick();
  }

  // The texts the prompter showed, in order.
  std::vector<std::string> Shown() const { return prompter_.texts(); }

 private:
  QTemporaryDir dir_;
  RecordingPrompter prompter_;
  ScriptedDocumentDialogs dialogs_;
  std::unique_ptr<TMainForm> form_;
  int beeps_ = 0;
};

// The whole text of an editor as the engine reads it (CP1250, CR LF).
inline std::string TextOf(QTextEdit* editor) {
  return EditorText(editor).Text();
}

// The grade as billora-eval names it: the grade text without its leading
// spaces, "-" when none was given.
inline QString GradeShown(const ScoreResult& score) {
  if (!score.graded) return QStringLiteral("-");
  return ToQString(score.grade_text).trimmed();
}

// billora-eval's JSON evaluation of a work against an etalon; an empty
// object when the tool failed.
inline QJsonObject RunEval(const std::string& work, const std::string& etalon,
                           QStringList options = {}) {
  QProcess tool;
  options << QStringLiteral("--format") << QStringLiteral("json")
          << QString::fromStdString(work) << QString::fromStdString(etalon);
  tool.start(QStringLiteral(BILLORA_EVAL_BIN), options);
  if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return {};
  return QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
}

}  // namespace billora::choice_test
