#include "http/announced_body.h"

#include <httplib.h>

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "http/connection_server.h"
#include "pages/upload_pages.h"

namespace billora {
namespace {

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

httplib::Server::HandlerResponse RefuseAnnounced(const httplib::Request& req,
                                                 httplib::Response& res,
                                                 std::size_t max_body_bytes) {
  std::vector<std::string> lengths;
  const std::size_t count = req.get_header_value_count("Content-Length");
  for (std::size_t i = 0; i < count; ++i) {
    lengths.push_back(req.get_header_value("Content-Length", i));
  }
  std::string_view reason;
  switch (JudgeAnnouncedBody(lengths, max_body_bytes)) {
    case AnnouncedBody::kNone:
    case AnnouncedBody::kFits:
      return httplib::Server::HandlerResponse::Unhandled;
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

void RefuseOversizeBodies(httplib::Server& server, std::size_t max_body_bytes) {
  server.set_pre_routing_handler(
      [max_body_bytes](const httplib::Request& req, httplib::Response& res) {
        return RefuseAnnounced(req, res, max_body_bytes);
      });
  server.set_expect_100_continue_handler(
      [max_body_bytes](const httplib::Request& req, httplib::Response& res) {
        return RefuseAnnounced(req, res, max_body_bytes) ==
                       httplib::Server::HandlerResponse::Handled
                   ? res.status
                   : 100;
      });
}

}  // namespace billora
