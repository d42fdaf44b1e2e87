#include "shell/document_reachable.h"

// Kept apart from the prompter's header: both declare the message kinds.
#include "shell/file_reachable.h"

namespace billora {

bool CheckDocumentReachable(
    const std::string& path,
    const std::function<bool(const std::string& question)>& ask_retry,
    const std::function<void(int ms)>& pause) {
  const AskFunction ask = [&ask_retry](const ShellMessage& message) {
    return ask_retry && ask_retry(message.text);
  };
  return CheckFileReachable(
      path, ask, pause ? PauseFunction(pause) : PauseFunction(SleepPause));
}

}  // namespace billora
