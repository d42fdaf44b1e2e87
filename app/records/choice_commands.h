#pragma once
// The etalon choice and the work choice: choosing the text to copy and
// starting the work, and choosing a stored work to evaluate. Built once by
// the main window after the writing aids; it connects its menu commands.

namespace billora {

class TMainForm;

class ChoiceCommands {
 public:
  explicit ChoiceCommands(TMainForm& form);
  ~ChoiceCommands();

 private:
  TMainForm& form_;
};

}  // namespace billora
