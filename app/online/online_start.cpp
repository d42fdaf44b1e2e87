// The online start: the last stage of start-up at an online station.

#include <QAction>
#include <QMainWindow>
#include <QTextDocument>
#include <QTextEdit>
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
    // A work brought back after a crash is finished first: the download
    // form does not open over it, and while a downloaded text's writing
    // goes on there is no other download, as in any writing.
    const QTextDocument* work = form_.Editor()->document();
    if (!state.read_only_view && work->isModified() && !work->isEmpty()) {
      form_.EnableAction("EDLL", !state.online_text);
      return;
    }
    form_.EnableAction("EDLL", true);
    LClick();
    return;
  }
  // Without the connection the program cannot be used: it closes itself.
  online.channel().Pause(kShowResultMs);
  form_.widget().close();
}

}  // namespace billora
