/*
 * Wraps one office session, whose profile lives in the user's cache folder, and builds on it the
 * print command, the Writer edit command and file dialogs that warm the session. Whether the
 * office suite is installed is asked once and cached in present_; Warm starts the session only
 * when it is. ConvertToRtf converts a source into the folder of its target and keeps the whole
 * result in last_, which last_conversion and FailureText read afterwards.
 */
#include "app/shell/word_processor_bridge.h"

#include <QMainWindow>
#include <QStandardPaths>
#include <filesystem>

#include "app/shell/busy_cursor.h"
#include "app/shell/document_commands.h"
#include "app/shell/document_dialogs.h"
#include "app/shell/print_command.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/window_context.h"
#include "app/shell/word_edit_command.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/storage_paths.h"

namespace billora {

// Qt's own file dialogs that start the instance while the user looks for a
// file in an etalon, work or file choice: the conversion that may follow
// then finds it running. The plain open command only takes this program's
// RTF files, so it does not start it.
class WarmingDialogs : public FileDialogs {
 public:
  WarmingDialogs(QWidget* parent, WordProcessorBridge& bridge)
      : FileDialogs(parent), bridge_(bridge) {}
  std::optional<OpenDialogChoice> ChooseFileToOpen(
      const OpenDialogRequest& request) override {
    // Every dialog except the plain open dialog, matched by its title, warms the instance before
    // it shows.
    if (request.title != kOpenDialogTitle) bridge_.Warm();
    return FileDialogs::ChooseFileToOpen(request);
  }

 private:
  WordProcessorBridge& bridge_;
};

namespace {

constexpr char kProfileFolder[] = "/billora/office-profile";

// The count is shown with CRLF line breaks through the prompter by CountWordInstances.
std::string InstancesText(int count) {
  return "A Word " + std::to_string(count) + " p\xE9ld\xE1nya, " + "\r\n" +
         "\r\n" + "vagy az MS Outlook fut! Be kell bez\xE1rni!";
}

// "tmp.rtf" in TempFolder: the folder with its final separator.
std::string FolderOfTarget(const std::string& target) {
  // For example "/tmp/x/tmp.rtf" gives "/tmp/x/"; a target with no slash gives "".
  const std::size_t slash = target.find_last_of('/');
  return slash == std::string::npos ? std::string()
                                    : target.substr(0, slash + 1);
}

}  // namespace

WordProcessorBridge::WordProcessorBridge(WindowContext& form)
    : form_(form), session_(ProfileFolder()) {
  // These hold references to session_; declared after it, they are destroyed before it.
  warming_ = std::make_unique<WarmingDialogs>(&form.widget(), *this);
  print_ = std::make_unique<PrintCommand>(form, session_);
  edit_ = std::make_unique<WordEditCommand>(form, session_);
}

WordProcessorBridge::~WordProcessorBridge() = default;

std::string WordProcessorBridge::ProfileFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
             .toStdString() +
         kProfileFolder;
}

bool WordProcessorBridge::Present() {
  // The first call asks OfficeSession::Installed; later calls reuse the answer.
  if (!present_) present_ = OfficeSession::Installed();
  return *present_;
}

void WordProcessorBridge::Warm() {
  if (Present()) session_.Warm();
}

int WordProcessorBridge::CountWordInstances() {
  const std::vector<int> own = session_.OwnProcessIds();
  // With no counting function the count is 0 and nothing is reported.
  const int count = count_processes ? count_processes(own) : 0;
  if (count > 0) form_.prompter().Error(InstancesText(count));
  return count;
}

bool WordProcessorBridge::ConvertToRtf(const std::string& source,
                                       const std::string& target) {
  BusyCursor busy;
  std::string folder = NativePath(FolderOfTarget(target)).string();
  // The session is given the folder with a final slash; an empty folder stays empty.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  last_ = session_.ConvertForEditor(NativePath(source).string(), folder);
  return last_.converted.ok();
}

DocumentDialogs& WordProcessorBridge::warming_dialogs() { return *warming_; }

std::string WordProcessorBridge::FailureText() const {
  // Falls back to the general conversion message when the session gave none.
  return last_.converted.error().empty()
             ? std::string(kWordConversionFailedText)
             : last_.converted.error();
}

}  // namespace billora
