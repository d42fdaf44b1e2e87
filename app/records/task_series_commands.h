#pragma once
// The task series run: taking over a series from the etalon choice, the
// exercise dialog, starting an exercise as the etalon to copy, and after
// each evaluated exercise its record in the progress file, the kept copy in
// the student folder and the dialog again. A child of the main window; it
// plugs into the etalon choice and the evaluation.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "engine/records/etalon_analysis.h"

namespace billora {

class TFsorForm;
class WindowContext;
class WritingAids;
class EvaluationCommand;
struct Evaluation;

struct TaskSeriesHooks {
  // Shows the exercise dialog modally; its result (QDialog::Accepted,
  // Rejected or kFsorMaiMunka).
  std::function<int(TFsorForm& dialog)> run_dialog;
  std::function<void(int ms)> pause;

  // Every hook by name, for the check that the window fills them all.
  template <typename Visit>
  void ForEachHook(Visit&& visit) {
    visit("run_dialog", run_dialog);
    visit("pause", pause);
  }
};

class TaskSeriesCommands : public QObject {
  Q_OBJECT

 public:
  TaskSeriesCommands(WindowContext& form, EvaluationCommand& evaluation,
                     WritingAids& aids);

  TaskSeriesHooks& hooks() { return hooks_; }

  // The etalon choice found or confirmed a series: the editor shows it.
  void Start(const EtalonScan& scan);
  // After an exercise was evaluated and today's work file saved. False: the
  // dialog ended the evaluation (the next exercise, today's work or the
  // series left).
  bool RecordExercise(const Evaluation& evaluation);

  const std::vector<std::string>& labels() const { return labels_; }
  // The progress file: the working copy and the kept copy.
  const std::string& working_path() const { return working_path_; }
  const std::string& shared_path() const { return shared_path_; }

 private:
  void SetProgressPaths();
  // The exercise's record in the progress file and its kept copy.
  void AppendRecord(const Evaluation& evaluation);
  int ShowDialog();
  void SyncWorkingCopy();
  void HandleDialogResult(int result, bool series_shown);
  void StartExercise();
  void CaretToStart();
  void Pause(int ms);

  WindowContext& form_;
  EvaluationCommand& evaluation_;
  WritingAids& aids_;
  TaskSeriesHooks hooks_;
  std::vector<std::string> line_table_;
  std::vector<std::string> labels_;
  std::string chosen_label_;
  std::string working_path_;
  std::string shared_path_;
};

}  // namespace billora
