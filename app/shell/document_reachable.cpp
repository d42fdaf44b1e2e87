#include "app/shell/document_reachable.h"

// App code passes plain callbacks; the engine check speaks ShellMessage.
#include "engine/shell/file_reachable.h"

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
