#pragma once
// The file dialogs of the document commands behind a small interface, so
// that tests choose files without a window popping up.

#include <QString>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace billora {

// Texts and paths are CP1250; filters are "description|pattern|..." pairs.
struct OpenDialogRequest {
  std::string title;
  std::string folder;
  std::string filter;
};

struct OpenDialogChoice {
  std::string path;
  bool read_only = false;  // the dialog's read-only box was ticked
};

struct SaveDialogRequest {
  std::string folder;
  std::string filter;
  std::string default_extension;
  std::string proposed;  // file name or path to start with
};

class DocumentDialogs {
 public:
  virtual ~DocumentDialogs() = default;
  // nullopt when the dialog was cancelled.
  virtual std::optional<OpenDialogChoice> ChooseFileToOpen(
      const OpenDialogRequest& request) = 0;
  // The dialog leaves an existing file's question to the caller.
  virtual std::optional<std::string> ChooseFileToSave(
      const SaveDialogRequest& request) = 0;
};

// Qt's own file dialogs; the open dialog has a read-only box.
class FileDialogs : public DocumentDialogs {
 public:
  explicit FileDialogs(QWidget* parent) : parent_(parent) {}
  std::optional<OpenDialogChoice> ChooseFileToOpen(
      const OpenDialogRequest& request) override;
  std::optional<std::string> ChooseFileToSave(
      const SaveDialogRequest& request) override;

 private:
  QWidget* parent_;
};

// Choices from a script, for tests; records what was asked. An empty
// script cancels.
class ScriptedDocumentDialogs : public DocumentDialogs {
 public:
  void QueueOpen(std::optional<OpenDialogChoice> choice) {
    opens_.push_back(std::move(choice));
  }
  void QueueSave(std::optional<std::string> path) {
    saves_.push_back(std::move(path));
  }
  std::optional<OpenDialogChoice> ChooseFileToOpen(
      const OpenDialogRequest& request) override;
  std::optional<std::string> ChooseFileToSave(
      const SaveDialogRequest& request) override;

  const std::vector<OpenDialogRequest>& open_requests() const {
    return open_requests_;
  }
  const std::vector<SaveDialogRequest>& save_requests() const {
    return save_requests_;
  }

 private:
  std::deque<std::optional<OpenDialogChoice>> opens_;
  std::deque<std::optional<std::string>> saves_;
  std::vector<OpenDialogRequest> open_requests_;
  std::vector<SaveDialogRequest> save_requests_;
};

// "desc|*.RTF|desc2|*.*" as Qt's name filters; a pattern's upper- and
// lower-case forms both match, as they would on a case-blind file system.
QStringList QtNameFilters(std::string_view filter);

}  // namespace billora
