// The online steps at the end of an evaluation.

#include "online/online_commands.h"

namespace billora {

void OnlineCommands::AfterEvaluation(const Evaluation&) {}

}  // namespace billora
