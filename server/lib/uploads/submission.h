#pragma once
// A submission of one of the three upload pages, checked before anything
// of it is stored.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/expected.h"
#include "server/lib/uploads/form_fields.h"

namespace billora {

enum class UploadPage { kPractice, kCompetition, kTest };

std::string_view PageName(
    UploadPage page);  // "practice", "competition", "test"

// A full work package is two copies of at most 440 lines of 115
// characters and its header lines: well under the message limit.
inline constexpr std::size_t kMaxEmailBytes = 256;
inline constexpr std::size_t kMaxNameBytes = 256;
inline constexpr std::size_t kMaxMessageBytes = 512u * 1024u;
inline constexpr std::size_t kMaxProofBytes = 128;

struct Submission {
  UploadPage page = UploadPage::kPractice;
  std::string email;    // UTF-8
  std::string name;     // UTF-8
  std::string message;  // UTF-8, CR LF line ends
  std::string proof;    // the competition upload's "proof" field, if any
};

// The three fields "email", "name" and "message" must be there; the name
// must not be empty; sizes are limited; control characters are refused
// (the message may hold tabs and line ends, which become CR LF). The
// "proof" field is optional.
Expected<Submission> CheckSubmission(UploadPage page, const FormFields& fields);

}  // namespace billora
