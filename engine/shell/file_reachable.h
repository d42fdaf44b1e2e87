#pragma once
// The check run before reading a file that may sit on a shared drive: a few
// quick read attempts, then the user decides whether to keep trying.

#include <functional>
#include <string_view>

#include "engine/shell/shell_messages.h"

namespace billora {

inline constexpr int kReachableAttempts = 3;
inline constexpr int kReachableRetryPauseMs = 100;

// Waits the given milliseconds; the desktop program keeps its window
// responsive meanwhile.
using PauseFunction = std::function<void(int milliseconds)>;

// Sleeps the calling thread.
void SleepPause(int milliseconds);

// True when `path` (a path text) can be opened for reading; an empty path
// counts as reachable. Three attempts 100 ms apart; after the third failure
// `ask_retry` gets the question path + CR LF + "nem elérhető. Újabb
// próbálkozás?" (its caller plays the key sound and shows it with Yes/No):
// Yes starts three fresh attempts, No (or an unset `ask_retry`) gives false.
bool CheckFileReachable(std::string_view path, const AskFunction& ask_retry,
                        const PauseFunction& pause = SleepPause);

}  // namespace billora
