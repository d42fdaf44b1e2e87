// Any bytes as the body of an upload form: the server's field reading, the
// submission check of each page and the reading of what the upload says
// about the writing end without a sanitizer report, and keep their limits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/lib/uploads/form_fields.h"
#include "server/lib/uploads/submission.h"
#include "server/lib/uploads/upload_analysis.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckSubmissionLimits(const billora::Submission& submission) {
  Check(!submission.name.empty());
  Check(submission.email.size() <= 4 * billora::kMaxEmailBytes);
  Check(submission.name.size() <= 4 * billora::kMaxNameBytes);
  Check(submission.message.size() <= 4 * billora::kMaxMessageBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);

  const billora::Expected<billora::FormFields> fields =
      billora::ParseUrlEncoded(body);
  Check(fields.has_value() != !fields.error().empty());
  if (fields) {
    for (const auto& [name, value] : *fields) {
      Check(name.size() <= body.size() && value.size() <= body.size());
      billora::DecodeFieldText(value);
    }
    for (const billora::UploadPage page :
         {billora::UploadPage::kPractice, billora::UploadPage::kCompetition,
          billora::UploadPage::kTest}) {
      const billora::Expected<billora::Submission> submission =
          billora::CheckSubmission(page, *fields);
      if (!submission) continue;
      CheckSubmissionLimits(*submission);
      billora::AnalyseUpload(*submission);
    }
  }

  // The same bytes as the fields themselves would carry them.
  billora::DecodeFieldText(body);
  billora::ParseNameLine(body);
  billora::ParseResultFigures(body);
  billora::Submission raw;
  raw.name = std::string(body.substr(0, body.find('\n')));
  raw.message = std::string(body);
  billora::AnalyseUpload(raw);
  return 0;
}
