#include "shell/office_session.h"

#include "shell/office_worker.h"
#include "shell/word_processor_conversion.h"

namespace billora {

OfficeSession::OfficeSession(std::string profile_folder)
    : profile_folder_(std::move(profile_folder)) {}

OfficeSession::~OfficeSession() = default;

bool OfficeSession::Installed() { return OfficeWorker::Installed(); }

OfficeWorker& OfficeSession::Worker() {
  if (!worker_) {
    OfficeSettings settings;
    settings.profile_folder = profile_folder_;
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
  result.ok = conversion.ok;
  if (!conversion.ok) result.failure_text = OfficeFailureMessage(conversion.error);
  result.newer = conversion.newer;
  result.courier_document = conversion.courier_document;
  result.header_lines = conversion.header_lines;
  result.layout_lines = conversion.layout_lines;
  return result;
}

std::string OfficeSession::Export(const std::string& source,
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
  const OfficeResult result = Worker().Convert(source, requests);
  return result.ok() ? std::string() : OfficeFailureMessage(result.error);
}

int CountForeignOfficeProcesses(const std::vector<int>& own) {
  return CountOfficeProcesses(own);
}

}  // namespace billora
