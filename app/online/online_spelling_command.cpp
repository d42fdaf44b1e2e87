// SpellingItemClick: the typed words checked against the downloaded text's.

#include "online/online_commands.h"

namespace billora {

void OnlineCommands::SpellingItemClick() {}

}  // namespace billora
