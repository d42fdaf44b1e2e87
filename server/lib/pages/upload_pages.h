#pragma once
// The upload pages: the form the client fills in, and the answers to a
// submission. The confirmation marker stands in the body text of the answer
// only when the submission has been stored.

#include <string>
#include <string_view>

#include "engine/online/upload_channel.h"
#include "server/lib/uploads/submission.h"

namespace billora {

// kConfirmationMarker (online/upload_channel.h) is what the client looks for.

// The first form of the page has the fields "email", "name" and "message"
// and posts to `action`; the competition page's form also has the hidden
// field "proof".
std::string UploadFormPage(UploadPage page, std::string_view action);

std::string UploadAcceptedPage(UploadPage page, std::int64_t number);

// Never holds the marker; `reason` is escaped.
std::string UploadRefusedPage(std::string_view reason);

}  // namespace billora
