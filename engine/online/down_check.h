#pragma once
// The start-up check of the online channel: connect, fetch and verify the
// six online settings, fetch the directory of schools and members, and say
// whether the program may go on online. Run once per program run.

#include <filesystem>

#include "engine/online/download_channel.h"
#include "engine/online/endpoints.h"
#include "engine/online/internet_dial.h"
#include "engine/online/online_settings.h"

namespace billora {

// Fills `state` (settings, SchoolList, MemberList). Downloads go to the
// ".dat" and ".kzb" companions of `work_file`. False shows the error box
// that the program is about to stop; true the information box that all is
// well. A settings package must hold at least the six settings and carry a
// matching checksum; a directory package whose check line is not a number
// leaves both lists empty and is no failure.
bool DownCheck(DownloadChannel& channel, InternetDial& dial,
               const StoredEndpoints& endpoints,
               const std::filesystem::path& work_file, OnlineState& state);

}  // namespace billora
