#include "server/lib/http/announced_body.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "server/lib/http/connection_server.h"
#include "server/lib/pages/upload_pages.h"

namespace billora {
namespace {

// What the expect handler returns for the library to send `res` as the
// whole answer.
constexpr int kAnswerAtOnce = 0;

// Nothing for anything but 1*DIGIT; the largest value for a number that
// does not fit, which no cap admits.
std::optional<std::size_t> ContentLength(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::size_t value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range)
    return std::numeric_limits<std::size_t>::max();
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// The methods whose body httplib reads; for any other it answers and takes
// the body for the next request.
bool BodyIsRead(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH" ||
         method == "PRI" || method == "DELETE";
}

bool BodyAnnounced(const httplib::Request& req,
                   const std::vector<std::string>& lengths) {
  if (req.has_header("Transfer-Encoding")) return true;
  return std::any_of(lengths.begin(), lengths.end(),
                     [](const std::string& text) {
                       return ContentLength(text) != std::size_t{0};
                     });
}

// A body that no page takes is refused on its head: unread, it would hold a
// thread for as long as its sender cares to send.
httplib::Server::HandlerResponse RefuseUntaken(
    const httplib::Request& req, httplib::Response& res,
    const std::vector<std::string>& lengths,
    const std::vector<std::string>& upload_paths) {
  if (!BodyAnnounced(req, lengths)) {
    return httplib::Server::HandlerResponse::Unhandled;
  }
  const bool upload_page = std::find(upload_paths.begin(), upload_paths.end(),
                                     req.path) != upload_paths.end();
  if (!BodyIsRead(req.method)) {
    res.status = 400;
  } else if (!upload_page) {
    res.status = 404;
  } else if (req.method != "POST") {
    res.status = 405;
  } else {
    return httplib::Server::HandlerResponse::Unhandled;
  }
  CloseConnectionAfterAnswer(res);
  return httplib::Server::HandlerResponse::Handled;
}

// A body that only reading can bound: one that waits for "100 Continue"
// (sent, the client may trickle the body for as long as the deadline
// lets it), one in chunks, or one with no stated length (the library reads
// it until the client closes). The download loop waits for bodies of a
// stated length without a thread; these would each hold one. Neither the
// program nor a browser sends them, and nginx passes a body on with its
// length; 417 and 411 tell a client such as curl to send it plainly.
int UnboundedBodyStatus(const httplib::Request& req,
                        const std::vector<std::string>& lengths) {
  if (req.has_header("Expect")) return 417;
  if (BodyIsRead(req.method) &&
      (req.has_header("Transfer-Encoding") || lengths.empty())) {
    return 411;
  }
  return 0;
}

httplib::Server::HandlerResponse RefuseAnnounced(
    const httplib::Request& req, httplib::Response& res,
    std::size_t max_body_bytes, const std::vector<std::string>& upload_paths) {
  std::vector<std::string> lengths;
  const std::size_t count = req.get_header_value_count("Content-Length");
  for (std::size_t i = 0; i < count; ++i) {
    lengths.push_back(req.get_header_value("Content-Length", i));
  }
  std::string_view reason;
  switch (JudgeAnnouncedBody(lengths, max_body_bytes)) {
    case AnnouncedBody::kNone:
    case AnnouncedBody::kFits:
      if (RefuseUntaken(req, res, lengths, upload_paths) ==
          httplib::Server::HandlerResponse::Handled) {
        return httplib::Server::HandlerResponse::Handled;
      }
      if (const int status = UnboundedBodyStatus(req, lengths); status != 0) {
        res.status = status;
      } else {
        return httplib::Server::HandlerResponse::Unhandled;
      }
      reason = res.status == 417 ? "A szerver nem küld „100 Continue” választ."
                                 : "A feltöltés hossza nincs megadva.";
      break;
    case AnnouncedBody::kTooLarge:
      res.status = 413;
      reason = "A feltöltés túl nagy.";
      break;
    case AnnouncedBody::kUnreadable:
      res.status = 400;
      reason = "Hibás kérés.";
      break;
  }
  // The body stays unread, so the connection cannot carry another request.
  CloseConnectionAfterAnswer(res);
  res.set_content(UploadRefusedPage(reason), "text/html; charset=utf-8");
  return httplib::Server::HandlerResponse::Handled;
}

}  // namespace

AnnouncedBody JudgeAnnouncedBody(
    const std::vector<std::string>& content_lengths,
    std::size_t max_body_bytes) {
  if (content_lengths.empty()) return AnnouncedBody::kNone;
  std::optional<std::size_t> length;
  for (const std::string& text : content_lengths) {
    const std::optional<std::size_t> value = ContentLength(text);
    if (!value || (length && *length != *value)) {
      return AnnouncedBody::kUnreadable;
    }
    length = value;
  }
  return *length > max_body_bytes ? AnnouncedBody::kTooLarge
                                  : AnnouncedBody::kFits;
}

void RefuseOversizeBodies(httplib::Server& server, std::size_t max_body_bytes,
                          std::vector<std::string> upload_paths) {
  server.set_pre_routing_handler(
      [max_body_bytes, upload_paths](const httplib::Request& req,
                                     httplib::Response& res) {
        return RefuseAnnounced(req, res, max_body_bytes, upload_paths);
      });
  // The library answers with `res` at once for any status but 100 and 417:
  // for those two it sends a bare status line and goes on to read the
  // body. Every request that waits for "100 Continue" is refused, so the
  // answer goes out whole.
  server.set_expect_100_continue_handler(
      [max_body_bytes, upload_paths](const httplib::Request& req,
                                     httplib::Response& res) {
        RefuseAnnounced(req, res, max_body_bytes, upload_paths);
        return kAnswerAtOnce;
      });
}

}  // namespace billora
