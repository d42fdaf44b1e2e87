#include "app/shell/office_session.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "engine/shell/office_worker.h"
#include "engine/shell/word_processor_conversion.h"

namespace billora {
namespace {

// Next to the profile: held while an instance uses that profile. LibreOffice
// cannot run two instances on one profile (the second hands its work to the
// first and ends), so a second program on the same account takes a
// throw-away profile instead.
int LockProfile(const std::string& profile_folder) {
  std::error_code ignored;
  std::filesystem::create_directories(
      std::filesystem::path(profile_folder).parent_path(), ignored);
  const std::string lock = profile_folder + ".in-use";
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

OfficeSession::OfficeSession(std::string profile_folder)
    : profile_folder_(std::move(profile_folder)) {}

OfficeSession::~OfficeSession() {
  worker_.reset();  // the instance ends before its profile is let go
  if (profile_lock_ >= 0) ::close(profile_lock_);
}

bool OfficeSession::Installed() { return OfficeWorker::Installed(); }

OfficeWorker& OfficeSession::Worker() {
  if (!worker_) {
    OfficeSettings settings;
    if (profile_lock_ < 0) profile_lock_ = LockProfile(profile_folder_);
    // Empty: a fresh temporary profile of the worker's own.
    if (profile_lock_ >= 0) settings.profile_folder = profile_folder_;
    worker_ = std::make_unique<OfficeWorker>(settings);
  }
  return *worker_;
}

void OfficeSession::Warm() { Worker().Warm(); }

std::vector<int> OfficeSession::OwnProcessIds() const {
  return worker_ ? worker_->OwnProcessIds() : std::vector<int>{};
}

EditorConversion OfficeSession::ConvertForEditor(
    const std::string& source, const std::string& temp_folder) {
  const WordProcessorConversion conversion =
      ConvertWithWordProcessor(Worker(), source, temp_folder);
  EditorConversion result;
  result.converted =
      conversion.converted
          ? Expected<void>()
          : Error{conversion.converted.error_kind(),
                  OfficeFailureMessage(conversion.converted.failure())};
  result.newer = conversion.newer;
  result.courier_document = conversion.courier_document;
  result.header_lines = conversion.header_lines;
  result.layout_lines = conversion.layout_lines;
  return result;
}

Expected<void> OfficeSession::Export(const std::string& source,
                                     const std::vector<OfficeExport>& exports) {
  std::vector<ExportRequest> requests;
  for (const OfficeExport& wanted : exports) {
    ExportRequest request;
    request.path = wanted.path;
    if (wanted.page) {
      OfficePageSetup page;
      page.left_cm = wanted.page->left_cm;
      page.right_cm = wanted.page->right_cm;
      page.top_cm = wanted.page->top_cm;
      page.bottom_cm = wanted.page->bottom_cm;
      request.page = page;
    }
    requests.push_back(std::move(request));
  }
  const Expected<DocumentFacts> result = Worker().Convert(source, requests);
  if (!result) {
    return Error{result.error_kind(), OfficeFailureMessage(result.failure())};
  }
  return {};
}

int CountForeignOfficeProcesses(const std::vector<int>& own) {
  return CountOfficeProcesses(own);
}

}  // namespace billora
