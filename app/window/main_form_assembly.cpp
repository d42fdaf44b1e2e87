// The main window put together: its frame, then every feature command in
// the order their hooks need, then the hooks that join them.

#include "app/measures/evaluation_command.h"
#include "app/measures/key_error_map_command.h"
#include "app/measures/text_tool_commands.h"
#include "app/online/online_commands.h"
#include "app/records/choice_commands.h"
#include "app/records/code_command.h"
#include "app/records/history_commands.h"
#include "app/records/register_commands.h"
#include "app/records/student_switch.h"
#include "app/records/task_series_commands.h"
#include "app/shell/document_commands.h"
#include "app/shell/help_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/popup_menus.h"
#include "app/shell/prompter.h"
#include "app/shell/word_processor_bridge.h"
#include "app/typing/keyboard_command.h"
#include "app/typing/sound_player.h"
#include "app/typing/typing_controller.h"
#include "app/typing/writing_aids.h"
#include "app/window/feature_wiring.h"

namespace billora {

TMainForm::TMainForm(Prompter* prompter, QWidget* parent)
    : QMainWindow(parent) {
  // The frame comes first, since every command below is given the window.
  BuildFrame(prompter);
  // Each command is built after those it is handed. Typing precedes evaluation and aids.
  // Evaluation and aids precede choices, online and task series. History precedes the student
  // switch. Choices precede text tools.
  typing_ = std::make_unique<TypingController>(*this);
  documents_ = std::make_unique<DocumentCommands>(*this);
  popups_ = std::make_unique<PopupMenus>(*this);
  evaluation_ = std::make_unique<EvaluationCommand>(*this, *typing_);
  aids_ = std::make_unique<WritingAids>(*this, *typing_);
  choices_ = std::make_unique<ChoiceCommands>(*this, *evaluation_, *aids_);
  online_ =
      std::make_unique<OnlineCommands>(*this, *typing_, *evaluation_, *aids_);
  history_ = std::make_unique<HistoryCommands>(*this);
  register_ = std::make_unique<RegisterCommands>(*this, *evaluation_);
  word_processor_ = std::make_unique<WordProcessorBridge>(*this);
  // The keyboard command shares the aids' sound player.
  keyboard_ = std::make_unique<KeyboardCommand>(*this, aids_->sounds());
  key_error_map_ = std::make_unique<KeyErrorMapCommand>(*this, *evaluation_);
  code_ = std::make_unique<CodeCommand>(*this);
  student_switch_ =
      std::make_unique<StudentSwitch>(*this, *evaluation_, *history_);
  task_series_ =
      std::make_unique<TaskSeriesCommands>(*this, *evaluation_, *aids_);
  help_ = std::make_unique<HelpCommands>(*this);
  text_tools_ = std::make_unique<TextToolCommands>(*this, *choices_);
  // Wiring comes last, because its lambdas capture references to all of the features built above.
  WireFeatures(*this);
  ConnectResultsPages();
}

// The destructor body runs before the unique_ptr members are destroyed, so every hook is null
// before any feature goes.
TMainForm::~TMainForm() { UnwireFeatures(*this); }

}  // namespace billora
