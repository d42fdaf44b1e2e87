// The copy-text download: LClick from the category list to the running
// stopwatch.

#include "online/online_commands.h"

namespace billora {

void OnlineCommands::LClick() {}

bool OnlineCommands::DownloadAndStart() { return false; }

}  // namespace billora
