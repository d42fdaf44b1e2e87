#pragma once
// LibreOffice as the program's word processor: one headless instance kept for
// the program's whole run (its profile persists between runs, so only the
// very first start pays for creating one). It converts documents for the
// editor and for the work choice, prints, and hands texts to a visible
// Writer. Built once by the main window; it plugs itself into the document
// and choice commands and owns the print and edit commands.

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/office_session.h"

namespace billora {

class DocumentDialogs;
class PrintCommand;
class WindowContext;
class WordEditCommand;

class WordProcessorBridge : public QObject {
  Q_OBJECT

 public:
  explicit WordProcessorBridge(WindowContext& form);
  ~WordProcessorBridge() override;

  // The program's instance's profile: under the user's cache folder, kept.
  static std::string ProfileFolder();

  // WordPresent: LibreOffice, its Python bridge and the worker script.
  bool Present();
  // Starts the instance in the background, when there is one to start.
  void Warm();
  // Office processes that are not the program's own; a number above 0 is
  // reported to the user.
  int CountWordInstances();

  // ConvertWithWordProcessor into the folder of `target` (its "tmp.rtf"),
  // with the hourglass; the result is kept for the work route.
  bool ConvertToRtf(const std::string& source, const std::string& target);
  const EditorConversion& last_conversion() const { return last_; }
  // The message for the last failed conversion.
  std::string FailureText() const;

  OfficeSession& session() { return session_; }
  // The file dialogs that start the instance while the user chooses, for
  // the document commands.
  DocumentDialogs& warming_dialogs();
  PrintCommand& printing() { return *print_; }
  WordEditCommand& editing() { return *edit_; }

  // Counts foreign office processes given the program's own (tests count
  // none, or a number of their choice).
  std::function<int(const std::vector<int>& own)> count_processes =
      CountForeignOfficeProcesses;

 private:
  WindowContext& form_;
  std::optional<bool> present_;
  OfficeSession session_;
  EditorConversion last_;
  std::unique_ptr<PrintCommand> print_;
  std::unique_ptr<WordEditCommand> edit_;
  std::unique_ptr<class WarmingDialogs> warming_;
};

}  // namespace billora
