// The online start: the last stage of start-up at an online station.

#include <QAction>
#include <QMainWindow>
#include <QTimer>

#include "app/online/online_commands.h"
#include "app/shell/window_context.h"
#include "engine/online/down_check.h"
#include "engine/online/online_start_texts.h"

namespace billora {
namespace {

constexpr int kBeforeCheckMs = 1000;
constexpr int kShowResultMs = 2000;

}  // namespace

void OnlineCommands::OnlineStart() {
  ProgramState& state = form_.state();
  // A classroom station has no online start.
  if (!state.online_mode) return;
  OnlineSession& online = *session_;
  online.set_internet_ok(false);
  {
    online.channel().Pause(kBeforeCheckMs);
    form_.SetPanelText(3, kInternetCheckText);
    if (DownCheck(online.channel(), online.dial(), online.endpoints(),
                  online.WorkFile(), online.online())) {
      online.set_internet_ok(true);
      form_.SetPanelText(3, kInternetOkText);
      online.channel().Pause(kShowResultMs);
      form_.SetPanelText(
          3, kMemberCountPrefix +
                 std::to_string(online.online().directory.member_list.size()));
    } else {
      form_.SetPanelText(3, kInternetFailedText);
    }
  }
  if (online.internet_ok()) SignIn();
  if (online.internet_ok()) {
    form_.EnableAction("EDLL", true);
    LClick();
    return;
  }
  // Without the connection the program cannot be used: it closes itself.
  online.channel().Pause(kShowResultMs);
  form_.widget().close();
}

}  // namespace billora
