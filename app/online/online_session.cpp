/*
 * Holds one run's online objects and connects them to the main window. The constructor builds the
 * waiter, download channel, form browser and dial on the shared HTTP session, and uploads() builds
 * an upload channel from the current storage layout on demand. Transfer objects count running
 * downloads and uploads: the first disables the transfer commands and the last restores them, and
 * while any runs the upload channel is reused. Ui routes the channel's status text, hourglass and
 * boxes to the window.
 */
#include "app/online/online_session.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QTextEdit>

#include "app/measures/date_time_text.h"
#include "app/measures/evaluation_view.h"
#include "app/shell/document_hooks.h"
#include "app/shell/prompter.h"
#include "app/shell/window_context.h"
#include "engine/online/address_scrambling.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

// A deployment that names a server address the program cannot use still
// starts, against the compiled-in server, and the start-up check then says
// whether that one answers.
StoredEndpoints ConfiguredEndpoints() {
  Expected<StoredEndpoints> chosen = EndpointsFromEnvironment({});
  // If the environment yields no usable endpoints, the built-in ones are used.
  return chosen ? *chosen : DefaultEndpoints();
}

// The commands that start a download or an upload.
constexpr const char* kTransferCommands[] = {"EDLL", "UploadItem"};

}  // namespace

OnlineSession::OnlineSession(WindowContext& form,
                             std::function<void(bool)> set_idle_timer)
    : form_(form),
      endpoints_(ConfiguredEndpoints()),
      set_idle_timer_(std::move(set_idle_timer)) {
  // The waiter pauses while still handling events; channel_ needs it and session_, so it is made
  // first.
  waiter_ =
      std::make_unique<Waiter>([](int ms) { PauseWithEvents(ms); }, &session_);
  channel_ = std::make_unique<DownloadChannel>(session_, *waiter_, Ui());
  browser_ = std::make_unique<FormBrowser>(session_);
  dial_ = std::make_unique<PermanentConnection>();
}

OnlineSession::~OnlineSession() {
  // Balances a wait cursor still set by SetBusy.
  if (busy_) QApplication::restoreOverrideCursor();
}

std::string OnlineSession::CatalogueAddress() const {
  return DescrambleAddress(endpoints_.catalogue);
}

std::string OnlineSession::TextAddress() const {
  return DescrambleAddress(endpoints_.text);
}

std::filesystem::path OnlineSession::WorkFile() const {
  return NativePath(form_.state().startup.layout.work_file);
}

UploadChannel& OnlineSession::uploads() {
  // Reused only while a transfer runs; otherwise rebuilt so that a changed work file or data root
  // is picked up.
  if (uploads_ && transfer_running()) return *uploads_;
  UploadEnvironment environment;
  environment.catalogue_address = CatalogueAddress();
  environment.work_file = WorkFile();
  environment.data_root = NativePath(form_.state().startup.layout.data_root);
  UploadHooks hooks;
  hooks.editor_text = [this] {
    return DocumentText(*form_.Editor()->document());
  };
  hooks.now_text = [] { return DateTimeText(QDateTime::currentDateTime()); };
  hooks.set_idle_timer = set_idle_timer_;
  uploads_ = std::make_unique<UploadChannel>(
      *channel_, *browser_, *dial_, online_.settings, std::move(environment),
      std::move(hooks));
  return *uploads_;
}

OnlineSession::Transfer::Transfer(OnlineSession& session) : session_(session) {
  session_.BeginTransfer();
}

OnlineSession::Transfer::~Transfer() { session_.EndTransfer(); }

void OnlineSession::BeginTransfer() {
  // Only the outermost transfer saves and disables the commands; nested ones just count.
  if (transfers_++ > 0) return;
  transfer_commands_.clear();
  for (const char* name : kTransferCommands) {
    if (QAction* action = form_.ActionNamed(QString::fromLatin1(name))) {
      transfer_commands_.emplace_back(name, action->isEnabled());
      action->setEnabled(false);
    }
  }
}

void OnlineSession::EndTransfer() {
  // Only the last transfer to end puts each command back to its saved state.
  if (--transfers_ > 0) return;
  for (const auto& [name, enabled] : transfer_commands_) {
    form_.EnableAction(name.c_str(), enabled);
  }
  transfer_commands_.clear();
}

ChannelUi OnlineSession::Ui() {
  ChannelUi ui;
  ui.set_status = [this](std::string_view text) {
    // Status text goes to panel 3 of the window.
    form_.SetPanelText(3, std::string(text));
  };
  ui.set_busy = [this](bool busy) { SetBusy(busy); };
  ui.show_box = [this](BoxKind kind, std::string_view text) {
    const std::string message(text);
    // The busy state is saved, cleared while the box is open and put back after it closes.
    const bool busy = busy_;
    // A box is read with the normal cursor.
    SetBusy(false);
    switch (kind) {
      case BoxKind::kWarning:
        form_.prompter().Warn(message);
        break;
      case BoxKind::kError:
        form_.prompter().Error(message);
        break;
      case BoxKind::kInformation:
        form_.prompter().Inform(message);
        break;
    }
    SetBusy(busy);
  };
  ui.show_editor = [this] { form_.Editor()->show(); };
  return ui;
}

void OnlineSession::SetBusy(bool busy) {
  // Repeated calls with the same value do nothing, so each override cursor set is matched by
  // exactly one restore.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace billora
