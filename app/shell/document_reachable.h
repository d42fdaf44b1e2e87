#pragma once
// The reachability check of a file about to be opened, with the retry
// question handed to the caller (which shows it through the window's
// prompter).

#include <functional>
#include <string>

namespace billora {

// True when the file at the path text can be read; `ask_retry` gets the
// retry question (CP1250) and answers true for another round.
bool CheckDocumentReachable(
    const std::string& path,
    const std::function<bool(const std::string& question)>& ask_retry,
    const std::function<void(int ms)>& pause);

}  // namespace billora
