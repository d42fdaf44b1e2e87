#include "server/lib/uploads/upload_service.h"

#include <sodium.h>

#include <ctime>

#include "engine/online/no_ekezet.h"
#include "engine/online/upload_proof.h"
#include "engine/text/cp1250.h"
#include "server/lib/pages/board_text.h"
#include "server/lib/uploads/figures_check.h"
#include "server/lib/uploads/upload_analysis.h"

namespace billora {
namespace {

// Empty when the upload may be stored, else why it is refused.
std::string CompetitionRefusal(const Submission& submission,
                               const UploadFacts& facts,
                               const ContentBundle& content) {
  if (!facts.name_line) return "the upload names no contestant";
  const auto key =
      content.contestant_upload_keys.find(facts.name_line->upload_id);
  if (key == content.contestant_upload_keys.end()) {
    return "the contestant is not on the list";
  }
  if (submission.proof.empty()) return "the upload carries no proof";
  if (!UploadProofMatches(key->second, submission.name, submission.message,
                          submission.proof)) {
    return "the proof does not match";
  }
  return {};
}

// The label of the content's category that a name line names: by its code,
// or, in a short upload's name field (accents removed), by the code made
// plain the same way. Nothing for a code the content does not list: a board
// shows only the content's categories, however many an uploader makes up.
std::optional<std::string> CategoryLabel(const ContentBundle& content,
                                         const std::string& code) {
  if (const auto label = content.category_labels.find(code);
      label != content.category_labels.end()) {
    return label->second;
  }
  for (const auto& [listed, label] : content.category_labels) {
    if (Cp1250ToUtf8(SetNoEkezet(Utf8ToCp1250(listed), 0)) == code) {
      return label;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string SubmissionDigest(const Submission& submission) {
  if (sodium_init() < 0) return {};
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
  for (const std::string_view part :
       {PageName(submission.page), std::string_view(submission.name),
        std::string_view(submission.message)}) {
    const std::uint64_t size = part.size();
    unsigned char length[8];
    for (int i = 0; i < 8; ++i) length[i] = (size >> (8 * (7 - i))) & 0xFF;
    crypto_generichash_update(&state, length, sizeof length);
    crypto_generichash_update(
        &state, reinterpret_cast<const unsigned char*>(part.data()),
        part.size());
  }
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash_final(&state, digest, sizeof digest);
  return HexBytes(
      std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

Expected<SubmissionRecord> PrepareSubmission(const Submission& submission,
                                             const ContentBundle& content,
                                             std::string_view remote_address,
                                             std::string_view received_at) {
  const UploadFacts facts = AnalyseUpload(submission);
  if (submission.page == UploadPage::kCompetition) {
    const std::string refusal = CompetitionRefusal(submission, facts, content);
    if (!refusal.empty()) {
      return Expected<SubmissionRecord>::Failure(refusal);
    }
  }
  SubmissionRecord record;
  record.page = std::string(PageName(submission.page));
  record.kind = std::string(KindName(facts.kind));
  record.email = submission.email;
  record.name = submission.name;
  record.message = submission.message;
  record.remote_address = std::string(remote_address);
  record.received_at = std::string(received_at);
  if (facts.kind == UploadKind::kTest || !facts.name_line) return record;
  const Expected<BoardFigures> board =
      CheckUploadFigures(submission, facts, content);
  if (!board) return Error{board.error_kind(), board.error()};
  record.digest = SubmissionDigest(submission);

  const NameLine& line = *facts.name_line;
  const std::optional<std::string> category =
      CategoryLabel(content, line.category);
  if (!category) {
    return Error{ErrorKind::kInvalid,
                 "the category \"" +
                     CutToCharacters(line.category, kBoardTextLength) +
                     "\" is not one of this competition's categories"};
  }
  ResultRecord result;
  result.board = record.page;
  result.upload_id = line.upload_id;
  // A competition upload's ID is proven to be its contestant's, so it alone
  // names the writer there.
  if (submission.page != UploadPage::kCompetition) {
    result.writer = WriterOf(line);
  }
  result.rank = facts.kind == UploadKind::kShort ? 1 : 2;
  // The client's name field holds no more; the whole line stays in the
  // submission.
  result.name = CutToCharacters(line.student, kBoardTextLength);
  result.category = *category;
  result.language = line.language;
  if (board->figures) {
    result.keystrokes = board->figures->keystrokes;
    result.errors = board->figures->errors;
    result.net_keystrokes = board->figures->net_keystrokes;
    result.speed = board->figures->speed;
  }
  if (board->grade) result.grade = *board->grade;
  result.figures_check = std::string(FiguresCheckName(board->check));
  result.stated_figures = board->stated;
  result.minutes = facts.minutes;
  result.marks = CutToCharacters(facts.marks, kBoardTextLength);
  // A contestant's result may only improve in kind: a full upload replaces
  // the short one, a late short upload leaves the full one standing.
  result.replaces_same_rank = submission.page != UploadPage::kCompetition;
  record.result = std::move(result);

  if (submission.page == UploadPage::kCompetition) {
    record.proven_competition = true;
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
