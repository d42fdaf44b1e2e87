#pragma once
// DocumentCommands: the main window's document commands (new, open, save,
// save as, a dropped file, the file named on the command line), the title
// rule and the save-changes question, with the parts that keep the window
// itself in order: the formatting controls, the size rules, the watch on
// the system clock and closing. The window creates one and is done; the
// rest of the program reaches the commands through it.

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/document_dialogs.h"
#include "app/shell/document_hooks.h"

namespace billora {

class ClockWatch;
class Closing;
class FormattingControls;
class WindowContext;
class WindowSizing;

// How OpenDocument reads a file: as it is (RTF or plain text), or, for the
// etalon and work choices and the text tools, converted by the word
// processor first.
enum class OpenRoute { kAsItIs, kWordProcessor };

class DocumentCommands : public QObject {
  Q_OBJECT

 public:
  explicit DocumentCommands(WindowContext& form);
  ~DocumentCommands() override;

  DocumentEnvironment& environment() { return environment_; }
  DocumentHooks& hooks() { return hooks_; }
  // The dialogs stay owned by the caller; nullptr brings back Qt's own.
  void SetDialogs(DocumentDialogs* dialogs);
  // The file dialogs in use; the etalon and work choices open theirs here.
  DocumentDialogs& dialogs() { return *dialogs_; }

  FormattingControls& formatting() { return *formatting_; }
  WindowSizing& sizing() { return *sizing_; }
  ClockWatch& clock_watch() { return *clock_watch_; }
  Closing& closing() { return *closing_; }

  // The title rule; DocumentPath := path.
  void ShowDocumentTitle(const std::string& path);
  // The save-changes question. False when the user cancelled: the command
  // that asked goes no further.
  bool AskSaveChanges();
  // True when the editor holds the new, empty document.
  bool FileNew();
  // Loads a file into the editor. False when nothing could be loaded.
  bool OpenDocument(const std::string& path,
                    OpenRoute route = OpenRoute::kAsItIs);
  void FileOpen();
  void FileSave();
  // `proposed` is the name the dialog starts with.
  void FileSaveAs(const std::string& proposed = {});
  // The first of the files dropped on the window.
  void FilesDropped(const std::vector<std::string>& paths);
  // Start-up: a first parameter naming an existing file is opened. True
  // when it was.
  bool OpenFromCommandLine(const std::string& path);
  void FileExit();

  // Puts a file into the editor as it is: RTF through the program's reader,
  // plain text (UTF-8 or CP1250) in the editor's font. False when the file
  // cannot be read.
  bool LoadFile(const std::string& path);

  // A fresh snapshot of the editor's text (the typing rules' guard).
  void TakeSnapshot();

  // The modified mark and the correction switch that follows it.
  void ShowModified(bool modified);
  // The document is given up without the save question (its text is kept
  // elsewhere): the modified flag and mark are cleared.
  void CloseDocument();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectActions();
  void ResetTitle();
  void ResetTypingState();
  void ResetEditor();
  void SetTypingWrap();
  bool LoadThroughWordProcessor(const std::string& path);
  void ShowOpenedKeystrokes(const std::string& path);
  void CheckAgainstSnapshot(bool rules_lifted);
  // Writes the editor to `path` as a marked RTF file; a failure is shown
  // and counts as a cancelled save.
  bool WriteEditor(const std::string& path);
  void CopyStoredWork(const std::string& chosen);
  void FinishSave();
  void Sound();

  WindowContext& form_;
  DocumentEnvironment environment_;
  DocumentHooks hooks_;
  std::unique_ptr<FileDialogs> own_dialogs_;
  DocumentDialogs* dialogs_ = nullptr;
  FormattingControls* formatting_ = nullptr;
  WindowSizing* sizing_ = nullptr;
  ClockWatch* clock_watch_ = nullptr;
  Closing* closing_ = nullptr;
};

}  // namespace billora
