#include "app/online/online_commands.h"

#include <QAction>
#include <QTimer>

#include "app/measures/evaluation_command.h"
#include "app/online/upload_commands.h"
#include "app/shell/main_form.h"

namespace billora {

OnlineCommands::OnlineCommands(TMainForm& form)
    : form_(form),
      session_(std::make_unique<OnlineSession>(form)),
      uploads_(new UploadCommands(form, *session_)) {
  ConnectActions();
}

OnlineCommands::~OnlineCommands() {
  // The manual upload works on the session, which goes with this object.
  delete uploads_;
  EvaluationHooks& hooks = form_.evaluation().hooks();
  hooks.online_steps = nullptr;
  hooks.start_download = nullptr;
}

void OnlineCommands::ConnectActions() {
  if (QAction* item = form_.ActionNamed(QStringLiteral("EDLL"))) {
    connect(item, &QAction::triggered, this, [this] { LClick(); });
  }
  if (QAction* item = form_.ActionNamed(QStringLiteral("SpellingItem"))) {
    connect(item, &QAction::triggered, this, [this] { SpellingItemClick(); });
  }
  EvaluationHooks& hooks = form_.evaluation().hooks();
  hooks.online_steps = [this](const Evaluation& evaluation) {
    AfterEvaluation(evaluation);
  };
  // The next text is offered once the evaluation has finished showing.
  // Only a station whose online start got through downloads.
  hooks.start_download = [this] {
    if (!session_->internet_ok()) return;
    QTimer::singleShot(0, this, [this] { LClick(); });
  };
}

}  // namespace billora
