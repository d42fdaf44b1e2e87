#include "records/choice_commands.h"

#include "shell/main_form.h"

namespace billora {

ChoiceCommands::ChoiceCommands(TMainForm& form) : form_(form) {}

ChoiceCommands::~ChoiceCommands() = default;

}  // namespace billora
