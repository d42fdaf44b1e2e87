#pragma once
// Turns a checked submission into what the store keeps: the submission
// itself, the row of its results board and, for a contestant's competition
// upload, the marker that tells the client the competition is written.

#include <cstdint>
#include <string>
#include <string_view>

#include "content/content_bundle.h"
#include "online/expected.h"
#include "store/store.h"
#include "uploads/submission.h"

namespace billora {

// More than 5 bytes, so the client counts the contestant as having written.
inline constexpr std::string_view kMarkerTextPrefix =
    "Versenyfeladat feltöltve: ";

// The record to store; `content` supplies the category labels and the
// contestant IDs. `received_at` is "YYYY-MM-DD HH:MM:SS", local time.
SubmissionRecord PrepareSubmission(const Submission& submission,
                                   const ContentBundle& content,
                                   std::string_view remote_address,
                                   std::string_view received_at);

// "YYYY-MM-DD HH:MM:SS" of the current local time.
std::string LocalTimestamp();

}  // namespace billora
