#pragma once
// The two upload commands of the Eszközök menu: the manual upload of a
// stored work package (UploadItemClick) and the list of the upload-error
// logs (ErrorItemClick).

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

class QDialog;

namespace billora {

class OnlineSession;
class WindowContext;

class UploadCommands : public QObject {
  Q_OBJECT

 public:
  // Connects the actions "UploadItem" and "ErrorItem" of the window.
  UploadCommands(WindowContext& form, OnlineSession& session);

  void UploadItemClick();
  void ErrorItemClick();

  // Where the next package browser opens and the error list looks: the
  // personal folder until a manual upload chose a package (CP1250).
  std::string upload_start_location() const;

  // The input box: caption, prompt and default in, the answer out (nothing
  // when cancelled). Tests answer it.
  std::function<std::optional<QString>(
      const QString& caption, const QString& prompt, const QString& value)>
      input_box;
  // The password box of a competition work's upload: caption and prompt
  // in, the password out (nothing when cancelled).
  std::function<std::optional<QString>(const QString& caption,
                                       const QString& prompt)>
      password_box;
  // Runs a modal dialog (the package browser TLWForm, the preview TBForm)
  // and gives its result; tests drive the dialog instead.
  std::function<int(QDialog&)> exec_dialog;

 private:
  WindowContext& form_;
  OnlineSession& session_;
  std::string location_;  // the package chosen last; empty before
};

}  // namespace billora
