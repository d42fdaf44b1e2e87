/*
 * Builds a Submission from posted form fields in a fixed order: the three required fields must be
 * present, then their raw sizes are checked, then they are decoded to UTF-8 with line ends
 * normalized, then the blank-name and control-character checks run on the decoded text. The first
 * failing check returns its message and no Submission.
 */
#include "server/lib/uploads/submission.h"

#include "engine/online/upload_proof.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// Bytes 0 to 31 and 127 count as control, while bytes from 128 up, as in multi-byte UTF-8, pass;
// with allow_line_ends, CR, LF and tab are let through.
bool HasControl(std::string_view text, bool allow_line_ends) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (allow_line_ends && (c == '\r' || c == '\n' || c == '\t')) continue;
    if (byte < 32 || byte == 127) return true;
  }
  return false;
}

}  // namespace

std::string_view PageName(UploadPage page) {
  switch (page) {
    case UploadPage::kCompetition:
      return "competition";
    case UploadPage::kTest:
      return "test";
    case UploadPage::kPractice:
      break;
  }
  // kPractice, and any value outside the enum, name the practice page.
  return "practice";
}

Expected<Submission> CheckSubmission(UploadPage page,
                                     const FormFields& fields) {
  using Result = Expected<Submission>;
  const auto email = fields.find("email");
  const auto name = fields.find("name");
  const auto message = fields.find("message");
  const auto proof = fields.find(kUploadProofField);
  if (email == fields.end() || name == fields.end() ||
      message == fields.end()) {
    return Result::Failure("the form needs the fields email, name and message");
  }
  // Limits apply to the bytes as posted, before decoding.
  if (email->second.size() > kMaxEmailBytes ||
      name->second.size() > kMaxNameBytes ||
      message->second.size() > kMaxMessageBytes ||
      (proof != fields.end() && proof->second.size() > kMaxProofBytes)) {
    return Result::Failure("a field is too long");
  }
  Submission submission;
  submission.page = page;
  submission.email = DecodeFieldText(email->second);
  submission.name = DecodeFieldText(name->second);
  // One line end throughout, as the proof counts them: a message sent again
  // with other line ends is the same upload.
  submission.message = NormalizeLineEnds(DecodeFieldText(message->second));
  // The proof is kept as posted, not decoded.
  if (proof != fields.end()) submission.proof = proof->second;
  // An empty name, or one of only spaces, is refused.
  if (submission.name.find_first_not_of(' ') == std::string::npos) {
    return Result::Failure("the name is empty");
  }
  if (HasControl(submission.email, false) ||
      HasControl(submission.name, false) ||
      HasControl(submission.message, true) ||
      HasControl(submission.proof, false)) {
    return Result::Failure("a field holds control characters");
  }
  return submission;
}

}  // namespace billora
