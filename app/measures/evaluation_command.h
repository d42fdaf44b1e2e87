#pragma once
// EvaluationCommand: the evaluation command of the main window
// (JavitasClick: Dolgozat > Javítás, the toolbar button and the stopwatch's
// time-up). It refuses what cannot be evaluated, finishes and saves a fresh
// work, has the engine compare and score it, shows the coloured evaluation
// document read-only, appends it to the day's file and hands over to the
// task series and the online steps. The evaluation shown is kept here for
// the status counters and the manual correction.

#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "app/measures/evaluation_environment.h"
#include "engine/measures/evaluation.h"
#include "engine/shell/styled_document.h"

namespace billora {

class EvaluationCorrection;
class WindowContext;
class TypingController;
struct FinishedWork;

// The evaluation the editor shows.
struct ShownEvaluation {
  Evaluation evaluation;
  bool correction_device = true;  // the grade scale it was scored on
  bool stored_work = false;
};

class EvaluationCommand : public QObject {
  Q_OBJECT

 public:
  EvaluationCommand(WindowContext& form, TypingController& typing);
  ~EvaluationCommand() override;

  EvaluationEnvironment& environment() { return environment_; }
  EvaluationHooks& hooks() { return hooks_; }
  EvaluationCorrection& correction() { return *correction_; }

  void JavitasClick();
  // "Percenkénti sebesség": the minutes of the timed writing in view.
  void ShowMinuteChart();

  // Tables and score of the evaluation shown; nullptr before the first one
  // and after a work that could not be evaluated.
  const Evaluation* last_evaluation() const;
  ShownEvaluation* shown() { return shown_ ? &*shown_ : nullptr; }
  // The minutes of the timed writing whose evaluation is in view; nullptr
  // when the view shows no such evaluation.
  const MinuteSeries* MinutesInView() const;
  // DailyStart and DailyEnd: this evaluation's place in the day's file.
  int daily_start() const { return daily_start_; }
  int daily_end() const { return daily_end_; }

 private:
  void RefuseTimedWriting();
  void Evaluate();
  Evaluation EvaluateFresh(const FinishedWork& work);
  Evaluation EvaluateStored(bool& cancelled);
  ScoringContext FreshScoring(const std::string& backup_copy_name) const;
  void Show(bool fresh);
  void RecordDaily();
  void Finish();
  void WarningSound();
  void Forget();

  WindowContext& form_;
  TypingController& typing_;
  EvaluationEnvironment environment_;
  EvaluationHooks hooks_;
  std::optional<ShownEvaluation> shown_;
  StyledDocument document_;
  int daily_start_ = 0;
  int daily_end_ = 0;
  std::unique_ptr<EvaluationCorrection> correction_;
};

}  // namespace billora
