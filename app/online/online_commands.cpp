/*
 * Builds the online session and the upload commands on top of it, and wires the download and
 * spelling menu actions to their handlers.
 */
#include "app/online/online_commands.h"

#include <QAction>
#include <QTimer>

#include "app/measures/evaluation_command.h"
#include "app/online/upload_commands.h"
#include "app/shell/document_commands.h"
#include "app/shell/window_context.h"
#include "app/typing/writing_aids.h"

namespace billora {

// session_ must be made before uploads_, which is built on it; the session's idle-timer callback
// leads back to SetIdleTimer.
OnlineCommands::OnlineCommands(WindowContext& form, TypingController& typing,
                               EvaluationCommand& evaluation, WritingAids& aids)
    : form_(form),
      typing_(typing),
      evaluation_(evaluation),
      aids_(aids),
      session_(std::make_unique<OnlineSession>(
          form, [this](bool on) { SetIdleTimer(on); })),
      uploads_(std::make_unique<UploadCommands>(form, *session_)) {
  ConnectActions();
}

OnlineCommands::~OnlineCommands() = default;

void OnlineCommands::OfferNextDownload() {
  if (!session_->internet_ok()) return;
  // Posted with a zero delay, so the download starts after the current event finishes, not inside
  // it.
  QTimer::singleShot(0, this, [this] { LClick(); });
}

void OnlineCommands::SetIdleTimer(bool on) {
  QTimer& idle = aids_.timer2();
  if (!on) {
    idle.stop();
  } else if (form_.documents().environment().idle_end_mode) {
    idle.start();
  }
}

void OnlineCommands::ConnectActions() {
  if (QAction* item = form_.ActionNamed(QStringLiteral("EDLL"))) {
    connect(item, &QAction::triggered, this, [this] { LClick(); });
  }
  if (QAction* item = form_.ActionNamed(QStringLiteral("SpellingItem"))) {
    connect(item, &QAction::triggered, this, [this] { SpellingItemClick(); });
  }
}

}  // namespace billora
