#pragma once
// Closing the main window (FormCloseQuery, FormClose). An ordinary document
// may still be saved, or the close cancelled; an online work being written
// is marked as abandoned (a competition work is evaluated first), and what
// an online text left in temporary files is removed. Once closing has
// begun the window only finishes shutting down.

#include <QObject>

namespace billora {

class DocumentCommands;
class WindowContext;

class Closing : public QObject {
  Q_OBJECT

 public:
  Closing(WindowContext& form, DocumentCommands& commands, QObject* parent);

  // True when the window may close.
  bool FormCloseQuery();
  void FormClose();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DeleteOnlineTemporaries();

  WindowContext& form_;
  DocumentCommands& commands_;
};

}  // namespace billora
