/*
 * Runs HTTP requests through one libcurl multi handle, whose transfers all see the same cookies
 * through a share handle. Start builds a heap Transfer holding the easy handle, its header list,
 * the request and the response being filled. It files the Transfer in transfers_ under a new id
 * and adds it to the multi handle. As libcurl delivers body bytes, ReceiveBody appends them to
 * that response. Poll drives the multi handle; for each finished transfer, Finish fills in the
 * status, final address, content type and error, then the transfer leaves transfers_ and its
 * completion runs. Cancel removes a transfer without running its completion, and FetchNow wraps
 * Start and PollWaiting into one waiting call.
 */
#include "engine/online/http_session.h"

#include <curl/curl.h>

#include <utility>
#include <vector>

namespace billora {

// Its address is given to libcurl as both write data and private pointer, so it must stay where it
// is while the easy handle is in the multi handle. The unique_ptr held in transfers_ or in Poll's
// ended list keeps it in place.
struct HttpSession::Transfer {
  TransferId id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpRequest request;
  Completion done;
  HttpResponse response;
  std::size_t max_body = 0;
  bool too_large = false;

  // The header list is freed after the easy handle that refers to it.
  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headers != nullptr) curl_slist_free_all(headers);
  }
};

namespace {

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

}  // namespace

// Related libcurl failures share one CP1250 text; for instance, all the TLS and certificate codes
// give the same phrase. Any code not listed falls to a generic text with the number appended.
std::string TransferFailureText(int curl_code) {
  switch (static_cast<CURLcode>(curl_code)) {
    case CURLE_COULDNT_CONNECT:
      return "a kiszolg\xE1l\xF3 nem \xE9rhet\xF5 el, a kapcsolat nem j\xF6tt "
             "l\xE9tre";
    case CURLE_OPERATION_TIMEDOUT:
      return "a kiszolg\xE1l\xF3 nem v\xE1laszolt id\xF5"
             "ben";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "a kiszolg\xE1l\xF3 neve nem tal\xE1lhat\xF3 (nincs "
             "internetkapcsolat, "
             "vagy hib\xE1s a c\xEDm)";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED:
      return "a biztons\xE1gos (TLS) kapcsolat nem j\xF6tt l\xE9tre, vagy a "
             "kiszolg\xE1l\xF3 tan\xFAs\xEDtv\xE1nya nem fogadhat\xF3 el";
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return "hib\xE1s internetc\xEDm";
    case CURLE_TOO_MANY_REDIRECTS:
      return "a kiszolg\xE1l\xF3 t\xFAl sokszor ir\xE1ny\xEDtott tov\xE1"
             "bb";
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_WRITE_ERROR:
      return "a v\xE1lasz t\xFAl nagy";
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return "a kapcsolat megszakadt az \xE1tvitel k\xF6zben";
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
      return "a kiszolg\xE1l\xF3 \xE9rthetetlen v\xE1laszt adott";
    case CURLE_OUT_OF_MEMORY:
      return "nincs el\xE9g mem\xF3ria";
    case CURLE_ABORTED_BY_CALLBACK:
      return "az \xE1tvitel megszakadt";
    default:
      return "h\xE1l\xF3zati hiba (k\xF3"
             "d: " +
             std::to_string(curl_code) + ")";
  }
}

std::size_t HttpSession::ReceiveBody(char* data, std::size_t size,
                                     std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  // libcurl hands over chunks of size*count bytes; returning any other count ends the transfer.
  const std::size_t bytes = size * count;
  // Discarded bodies still report every byte as taken, so the transfer reads to its end and the
  // size limit never applies.
  if (transfer->request.discard_body) return bytes;
  // The limit is checked before appending. With max_body 100 and 90 bytes held, a 20-byte chunk is
  // refused whole, too_large is set and none of the chunk is kept.
  if (transfer->response.body.size() + bytes > transfer->max_body) {
    transfer->too_large = true;
    return 0;  // makes libcurl end the transfer with a write error
  }
  transfer->response.body.append(data, bytes);
  return bytes;
}

HttpSession::HttpSession(HttpOptions options) : options_(std::move(options)) {
  // Global init, the multi handle and the cookie share are set up per session; the destructor
  // undoes them in reverse order.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  CURLSH* share = curl_share_init();
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  share_ = share;
}

HttpSession::~HttpSession() {
  // Each easy handle leaves the multi handle before clear() destroys its Transfer; no completion
  // runs here.
  for (auto& [id, transfer] : transfers_) {
    curl_multi_remove_handle(Multi(multi_), transfer->easy);
  }
  transfers_.clear();
  curl_multi_cleanup(Multi(multi_));
  curl_share_cleanup(static_cast<CURLSH*>(share_));
  curl_global_cleanup();
}

HttpSession::TransferId HttpSession::Start(HttpRequest request,
                                           Completion done) {
  auto transfer = std::make_unique<Transfer>();
  // Ids count up from 1 and are never reused within a session.
  transfer->id = next_id_++;
  transfer->request = std::move(request);
  transfer->done = std::move(done);
  transfer->max_body = options_.max_body_bytes;
  CURL* easy = curl_easy_init();
  transfer->easy = easy;
  const HttpRequest& r = transfer->request;
  // A per-request total timeout overrides the session's; the connect timeout always comes from the
  // options.
  const auto total = r.total_timeout.value_or(options_.total_timeout);
  curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
  // Only http and https are allowed, for the first request and for every redirect, with at most 10
  // redirects.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(options_.connect_timeout.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(total.count()));
  // Keeps libcurl from using signals for its timeouts.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, options_.user_agent.c_str());
  // An empty string asks libcurl to offer every encoding it supports and to decode the body.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  // An empty cookie file turns the cookie engine on without reading any file. Received cookies are
  // kept and, through the share, seen by the session's other transfers.
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(easy, CURLOPT_SHARE, static_cast<CURLSH*>(share_));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &ReceiveBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  // Lets Poll find the Transfer again from a finished easy handle.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  if (r.bypass_caches) {
    transfer->headers =
        curl_slist_append(transfer->headers, "Cache-Control: no-cache");
    transfer->headers =
        curl_slist_append(transfer->headers, "Pragma: no-cache");
  }
  if (r.post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl uses this buffer without copying it. The body lives in the Transfer, which outlives
    // the easy handle.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(r.body.size()));
    const std::string type = "Content-Type: " + r.content_type;
    transfer->headers = curl_slist_append(transfer->headers, type.c_str());
    // A form post must not wait for a "100 Continue" the server never sends.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
  }
  if (transfer->headers != nullptr) {
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  }
  curl_multi_add_handle(Multi(multi_), easy);
  const TransferId id = transfer->id;
  // The Transfer moves into the map only after its address has been given to libcurl; moving the
  // unique_ptr leaves the object where it is.
  transfers_.emplace(id, std::move(transfer));
  return id;
}

void HttpSession::Cancel(TransferId id) {
  auto it = transfers_.find(id);
  // Unknown or already finished ids are ignored.
  if (it == transfers_.end()) return;
  curl_multi_remove_handle(Multi(multi_), it->second->easy);
  transfers_.erase(it);
}

// Status, final address and content type are read even when the transfer failed. too_large is
// checked first, because in that case libcurl's code is the write error that ReceiveBody caused.
void HttpSession::Finish(Transfer& transfer, int code) {
  HttpResponse& response = transfer.response;
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  response.status = status;
  char* final_url = nullptr;
  curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &final_url);
  if (final_url != nullptr) response.final_url = final_url;
  char* content_type = nullptr;
  curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_TYPE, &content_type);
  if (content_type != nullptr) response.content_type = content_type;
  if (transfer.too_large) {
    response.transfer =
        Error{ErrorKind::kTooLarge, "a v\xE1lasz nagyobb, mint " +
                                        std::to_string(transfer.max_body) +
                                        " b\xE1jt"};
  } else if (code != CURLE_OK) {
    response.transfer =
        Error{code == CURLE_OPERATION_TIMEDOUT ? ErrorKind::kTimedOut
                                               : ErrorKind::kGeneral,
              TransferFailureText(code)};
  }
  // A failed transfer keeps no partial body.
  if (!response.transfer) response.body.clear();
}

void HttpSession::Poll() {
  int running = 0;
  curl_multi_perform(Multi(multi_), &running);
  std::vector<std::unique_ptr<Transfer>> ended;
  int queued = 0;
  // Messages are read until the queue is empty. Each finished transfer leaves both the multi
  // handle and the map before any completion runs, so completions see it as no longer in flight.
  while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    const int code = message->data.result;
    curl_multi_remove_handle(Multi(multi_), message->easy_handle);
    Finish(*transfer, code);
    auto it = transfers_.find(transfer->id);
    // ended keeps the Transfer alive until its completion has run.
    ended.push_back(std::move(it->second));
    transfers_.erase(it);
  }
  // Completions run last: they may start or cancel other transfers.
  for (auto& transfer : ended) {
    // The response is moved out; a transfer without a completion simply ends.
    if (transfer->done) transfer->done(std::move(transfer->response));
  }
}

void HttpSession::PollWaiting(std::chrono::milliseconds max_wait) {
  // With no transfers it does not wait at all, so on an idle session it is just a Poll.
  if (!transfers_.empty()) {
    curl_multi_poll(Multi(multi_), nullptr, 0,
                    static_cast<int>(max_wait.count()), nullptr);
  }
  Poll();
}

bool HttpSession::InFlight(TransferId id) const {
  return transfers_.count(id) != 0;
}

bool HttpSession::Idle() const { return transfers_.empty(); }

// The completion writes into result on this call's stack. The loop ends when result is set, or
// when the transfer is no longer in flight without having set it, as when yield cancels it.
HttpResponse FetchNow(HttpSession& session, HttpRequest request,
                      const std::function<void()>& yield) {
  std::optional<HttpResponse> result;
  const HttpSession::TransferId id = session.Start(
      std::move(request),
      [&result](HttpResponse response) { result = std::move(response); });
  while (!result.has_value() && session.InFlight(id)) {
    session.PollWaiting(std::chrono::milliseconds(10));
    // yield is not called once the result has arrived.
    if (!result.has_value() && yield) yield();
  }
  // A transfer that ended without its completion is reported as an unanswered response with status
  // 0.
  if (!result.has_value()) {
    HttpResponse cancelled;
    cancelled.transfer = Expected<void>::Failure("a k\xE9r\xE9s megszakadt");
    return cancelled;
  }
  return *std::move(result);
}

}  // namespace billora
