#pragma once
// Turns a checked submission into what the store keeps: the submission
// itself, the row of its results board and, for a contestant's competition
// upload, the marker that tells the client the competition is written.
// The competition page takes only uploads that prove their contestant.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/expected.h"
#include "server/lib/content/content_bundle.h"
#include "server/lib/store/store.h"
#include "server/lib/uploads/submission.h"

namespace billora {

// More than 5 bytes, so the client counts the contestant as having written.
inline constexpr std::string_view kMarkerTextPrefix =
    "Versenyfeladat feltöltve: ";

// The record to store; `content` supplies the category labels and the
// contestants' upload keys. `received_at` is "YYYY-MM-DD HH:MM:SS", local
// time. A competition-page upload fails (nothing to store) unless its name
// line names a listed contestant and its proof (online/upload_proof.h) is
// right under that contestant's key. A result upload whose figures no
// typist reaches fails with kInvalid, the reason in its message
// (figures_check.h); the result row holds the server's figures.
Expected<SubmissionRecord> PrepareSubmission(const Submission& submission,
                                             const ContentBundle& content,
                                             std::string_view remote_address,
                                             std::string_view received_at);

// What makes two submissions the same upload: BLAKE2b of the page, the
// name and the message, in hex. A result upload sent again is stored once.
std::string SubmissionDigest(const Submission& submission);

// "YYYY-MM-DD HH:MM:SS" of the current local time.
std::string LocalTimestamp();

}  // namespace billora
