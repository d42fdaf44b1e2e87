// The member sign-in of the online start.

#include "online/online_commands.h"

namespace billora {

void OnlineCommands::SignIn() {}

}  // namespace billora
