// Any bytes as the body of an upload form: the server's field reading, the
// submission check of each page, the reading of what the upload says about
// the writing and the server's own evaluation of its work end without a
// sanitizer report, and keep their limits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/online/downloaded_text.h"
#include "engine/online/package_codec.h"
#include "engine/online/packaged_work.h"
#include "server/lib/uploads/figures_check.h"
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

// A content that served one text, as f06 and as the competition text.
const billora::ContentBundle& Content() {
  static const billora::ContentBundle content = [] {
    billora::ContentBundle bundle;
    const billora::EtalonAnalysis analysis =
        billora::AnalyseDownloadedText(
            {"Cim", "*Alma korte szilva. Barack dio mogyoro."}, 65)
            .etalon;
    const billora::ServedEtalon etalon{analysis.editor_text, analysis.stream};
    bundle.served_texts["f06"] = etalon;
    bundle.served_texts["f61"] = etalon;
    bundle.category_minutes["KOZ"] = 15;
    return bundle;
  }();
  return content;
}

void CheckFigures(const billora::Submission& submission) {
  const billora::UploadFacts facts = billora::AnalyseUpload(submission);
  const billora::Expected<billora::BoardFigures> board =
      billora::CheckUploadFigures(submission, facts, Content());
  if (!board) {
    Check(board.error_kind() == billora::ErrorKind::kInvalid);
    return;
  }
  if (board->figures && board->check != billora::FiguresCheck::kPreliminary) {
    Check(board->figures->speed <= billora::kMaxKeystrokesPerMinute);
  }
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
      CheckFigures(*submission);
    }
  }

  // The same bytes as the fields themselves would carry them.
  billora::DecodeFieldText(body);
  billora::ParseNameLine(body);
  billora::ParseResultFigures(body);
  billora::Submission raw;
  raw.name = std::string(body.substr(0, body.find('\n')));
  raw.message = std::string(body);
  CheckFigures(raw);
  raw.name = "_" + raw.name;
  CheckFigures(raw);
  billora::ParseServedTextLine(body);
  billora::ReadPackagedWork(billora::SplitPackageLines(body));
  return 0;
}
