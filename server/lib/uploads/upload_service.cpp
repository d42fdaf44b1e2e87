#include "uploads/upload_service.h"

#include <ctime>

#include "uploads/upload_analysis.h"

namespace billora {

SubmissionRecord PrepareSubmission(const Submission& submission,
                                   const ContentBundle& content,
                                   std::string_view remote_address,
                                   std::string_view received_at) {
  const UploadFacts facts = AnalyseUpload(submission);
  SubmissionRecord record;
  record.page = std::string(PageName(submission.page));
  record.kind = std::string(KindName(facts.kind));
  record.email = submission.email;
  record.name = submission.name;
  record.message = submission.message;
  record.remote_address = std::string(remote_address);
  record.received_at = std::string(received_at);
  if (facts.kind == UploadKind::kTest || !facts.name_line) return record;

  const NameLine& line = *facts.name_line;
  ResultRecord result;
  result.board = record.page;
  result.upload_id = line.upload_id;
  result.rank = facts.kind == UploadKind::kShort ? 1 : 2;
  result.name = line.student;
  const auto label = content.category_labels.find(line.category);
  result.category =
      label != content.category_labels.end() ? label->second : line.category;
  result.language = line.language;
  if (facts.figures) {
    result.keystrokes = facts.figures->keystrokes;
    result.errors = facts.figures->errors;
    result.net_keystrokes = facts.figures->net_keystrokes;
    result.speed = facts.figures->speed;
  }
  result.minutes = facts.minutes;
  result.marks = facts.marks;
  record.result = std::move(result);

  if (submission.page == UploadPage::kCompetition &&
      content.contestant_ids.contains(line.upload_id)) {
    record.marker_id = line.upload_id;
    record.marker_text =
        std::string(kMarkerTextPrefix) + std::string(received_at) + "\r\n";
  }
  return record;
}

std::string LocalTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace billora
