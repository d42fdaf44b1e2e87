#include "shell/office_worker.h"

#include "shell/child_process.h"

namespace billora {

OfficeWorker::OfficeWorker(OfficeSettings settings) : settings_(std::move(settings)) {}
OfficeWorker::~OfficeWorker() { Stop(); }
bool OfficeWorker::Installed(const OfficeSettings&) { return false; }
void OfficeWorker::Warm() {}
OfficeResult OfficeWorker::Convert(const std::string&, const std::vector<ExportRequest>&) {
  OfficeResult r;
  r.error.kind = OfficeFailure::kMissing;
  return r;
}
std::vector<int> OfficeWorker::OwnProcessIds() const { return {}; }
OfficeError OfficeWorker::EnsureReady() { return {}; }
void OfficeWorker::Stop() { child_.reset(); }
int CountOfficeProcesses(const std::vector<int>&) { return 0; }

}  // namespace billora
