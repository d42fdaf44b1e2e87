#include "app/online/online_session.h"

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
  return chosen ? *chosen : DefaultEndpoints();
}

}  // namespace

OnlineSession::OnlineSession(WindowContext& form)
    : form_(form), endpoints_(ConfiguredEndpoints()) {
  waiter_ =
      std::make_unique<Waiter>([](int ms) { PauseWithEvents(ms); }, &session_);
  channel_ = std::make_unique<DownloadChannel>(session_, *waiter_, Ui());
  browser_ = std::make_unique<FormBrowser>(session_);
  dial_ = std::make_unique<PermanentConnection>();
}

OnlineSession::~OnlineSession() {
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
  // Made afresh for each upload: WorkFile and DataRoot are those of now.
  UploadEnvironment environment;
  environment.catalogue_address = CatalogueAddress();
  environment.work_file = WorkFile();
  environment.data_root = NativePath(form_.state().startup.layout.data_root);
  UploadHooks hooks;
  hooks.editor_text = [this] {
    return DocumentText(*form_.Editor()->document());
  };
  hooks.now_text = [] { return DateTimeText(QDateTime::currentDateTime()); };
  uploads_ = std::make_unique<UploadChannel>(
      *channel_, *browser_, *dial_, online_.settings, std::move(environment),
      std::move(hooks));
  return *uploads_;
}

ChannelUi OnlineSession::Ui() {
  ChannelUi ui;
  ui.set_status = [this](std::string_view text) {
    form_.SetPanelText(3, std::string(text));
  };
  ui.set_busy = [this](bool busy) { SetBusy(busy); };
  ui.show_box = [this](BoxKind kind, std::string_view text) {
    const std::string message(text);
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
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace billora
