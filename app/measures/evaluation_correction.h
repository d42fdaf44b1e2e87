#pragma once
// The manual correction of an evaluation document (OnMouseDown1 of the
// editor): a right click on a selected error prefix lets the teacher set the
// row's error count in THibaForm. The prefix shows the new count, a
// corrected summary below the document is written or replaced, and the
// selection moves on to the next row with errors.

#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "engine/measures/manual_correction.h"

namespace billora {

class EvaluationCommand;
class WindowContext;

class EvaluationCorrection : public QObject {
  Q_OBJECT

 public:
  EvaluationCorrection(WindowContext& form, EvaluationCommand& command);
  ~EvaluationCorrection() override;

  // Asks for a row's new count: the 1-based row number and the count shown;
  // nothing when cancelled. THibaForm unless replaced.
  using AskLineErrors = std::function<std::optional<std::string>(
      int row_number, const std::string& old_errors)>;
  void SetAsk(AskLineErrors ask) { ask_ = std::move(ask); }

  // The editor's mouse press; true when it was the correction's.
  bool OnMouseDown1(Qt::MouseButton button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Correct();
  void Apply(int start, int length, const CorrectionInput& input,
             const CorrectionBlock& block);
  void MoveToNextRow(int line, const CorrectionBlock& block);

  WindowContext& form_;
  EvaluationCommand& command_;
  AskLineErrors ask_;
  // The context menu that follows a right press the correction used.
  bool swallow_context_menu_ = false;
};

}  // namespace billora
