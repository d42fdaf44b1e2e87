#pragma once
// The body a request announces in its head, judged before any of it is
// read. httplib reads and throws away a body beyond its cap before it
// answers, so a client announcing a huge upload would hold the connection
// for as long as it cares to send (or until the read timeout when it sends
// nothing); the refusal goes out on the head instead.

#include <cstddef>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace billora {

enum class AnnouncedBody { kNone, kFits, kTooLarge, kUnreadable };

// `content_lengths`: every Content-Length value of the head. Unreadable
// when a value is not a plain decimal number or two values disagree (the
// body's end would be a guess); a number too large to hold is too large.
AnnouncedBody JudgeAnnouncedBody(
    const std::vector<std::string>& content_lengths,
    std::size_t max_body_bytes);

// Answers 413 to a head that announces more than `max_body_bytes` and 400
// to one whose length is unreadable, on any path, without reading the body,
// both for a plain request and for one that waits for "100 Continue". A
// body (a Content-Length other than 0, or any Transfer-Encoding) is refused
// the same way where no page takes one: 400 for a method whose body httplib
// does not read, 404 off `upload_paths`, 405 for other than POST on them.
// The connection is closed after the answer.
void RefuseOversizeBodies(httplib::Server& server, std::size_t max_body_bytes,
                          std::vector<std::string> upload_paths);

}  // namespace billora
