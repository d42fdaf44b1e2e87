#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "server/lib/content/content_source.h"
#include "server/lib/http/client_address.h"
#include "server/lib/http/connection_gate.h"
#include "server/lib/http/connection_server.h"
#include "server/lib/http/resource_paths.h"
#include "server/lib/http/routes.h"
#include "server/lib/http/upload_byte_budget.h"
#include "server/lib/http/upload_limits.h"
#include "server/lib/http/upload_slots.h"
#include "server/lib/pages/upload_pages.h"
#include "server/lib/store/store.h"
#include "server/lib/uploads/form_fields.h"
#include "server/lib/uploads/submission.h"
#include "server/lib/uploads/upload_service.h"

namespace billora {
namespace {

constexpr const char* kHtmlType = "text/html; charset=utf-8";
// Browsers send a handful of fields; anything with many parts is not ours.
constexpr std::size_t kMaxFormParts = 16;
constexpr int kBusyRetrySeconds = 5;
// How long a whole body waits for an upload slot (upload_slots.h).
constexpr std::chrono::milliseconds kSlotWait{2000};

void Refuse(httplib::Response& res, int status, std::string_view reason) {
  res.status = status;
  // The rest of a refused body is not read, so the connection cannot carry
  // another request.
  CloseConnectionAfterAnswer(res);
  res.set_content(UploadRefusedPage(reason), kHtmlType);
}

// Why a body gives no form: kTooLarge over the limit, kInvalid for a form
// that breaks its encoding, kCannotRead for a body that stopped coming.
Error UnreadBody(bool too_large) {
  if (too_large) return {ErrorKind::kTooLarge, "the body is over its limit"};
  return {ErrorKind::kCannotRead, "the body ended early"};
}

Expected<FormFields> ReadMultipart(const httplib::ContentReader& reader,
                                   std::size_t limit) {
  FormFields fields;
  bool too_large = false;
  std::size_t total = 0;
  std::size_t parts = 0;
  std::string* target = nullptr;
  const bool read = reader(
      [&](const httplib::MultipartFormData& part) {
        if (++parts > kMaxFormParts) return false;
        const auto [it, inserted] = fields.emplace(part.name, "");
        target = inserted ? &it->second : nullptr;
        return true;
      },
      [&](const char* data, std::size_t size) {
        total += size;
        if (total > limit) {
          too_large = true;
          return false;
        }
        if (target) target->append(data, size);
        return true;
      });
  if (read) return fields;
  if (!too_large && parts > kMaxFormParts) {
    return Error{ErrorKind::kInvalid, "too many form parts"};
  }
  return UnreadBody(too_large);
}

Expected<FormFields> ReadUrlEncoded(const httplib::ContentReader& reader,
                                    std::size_t limit) {
  bool too_large = false;
  std::string body;
  const bool read = reader([&](const char* data, std::size_t size) {
    if (body.size() + size > limit) {
      too_large = true;
      return false;
    }
    body.append(data, size);
    return true;
  });
  if (!read) return UnreadBody(too_large);
  Expected<FormFields> fields = ParseUrlEncoded(body);
  if (!fields) return Error{ErrorKind::kInvalid, fields.error()};
  return fields;
}

void RefuseBusy(httplib::Response& res, int retry_after_seconds) {
  res.set_header("Retry-After", std::to_string(retry_after_seconds));
  Refuse(res, 429, "A szerver most túlterhelt, próbálja újra később.");
}

std::string UploaderAddress(const RouteContext& context,
                            const httplib::Request& req) {
  static const TrustedProxies kNoProxies;
  return ClientAddress(
      req.remote_addr, ForwardedFor(req),
      context.trusted_proxies ? *context.trusted_proxies : kNoProxies);
}

void HandleSubmission(const RouteContext& context, UploadPage page,
                      const httplib::Request& req, httplib::Response& res,
                      const httplib::ContentReader& reader) {
  // Behind a trusted proxy, the client the proxy names: the address the
  // request log shows.
  const std::string client = UploaderAddress(context, req);
  const std::string address = AddressKey(client);
  // A school's class uploads from one address: a competition upload
  // counts against its contestant once its proof has been read, and only
  // one that proves none counts against its address.
  const bool per_contestant =
      page == UploadPage::kCompetition && context.contestant_limits != nullptr;
  if (context.upload_limits != nullptr && !per_contestant) {
    if (const int wait = context.upload_limits->TakeUpload(address)) {
      RefuseBusy(res, wait);
      return;
    }
  }
  // A body that trickles in holds its thread until its deadline: one
  // address holds no more than a few such threads, and all addresses
  // together only a part of them, so that the rest serve everyone else.
  std::optional<UploadReader> address_reader;
  std::optional<UploadSlot> reading_thread;
  if (!RequestBodyInHand()) {
    if (context.upload_limits != nullptr) {
      address_reader.emplace(*context.upload_limits, address);
      if (!*address_reader) {
        RefuseBusy(res, kBusyRetrySeconds);
        return;
      }
    }
    if (context.body_reading_threads != nullptr) {
      reading_thread.emplace(*context.body_reading_threads);
      if (!*reading_thread) {
        RefuseBusy(res, kBusyRetrySeconds);
        return;
      }
    }
  }
  const bool multipart = req.is_multipart_form_data();
  if (!multipart && !req.get_header_value("Content-Type")
                         .starts_with("application/x-www-form-urlencoded")) {
    Refuse(res, 415, "Ismeretlen űrlapkódolás.");
    return;
  }
  const Expected<FormFields> fields =
      multipart ? ReadMultipart(reader, context.max_body_bytes)
                : ReadUrlEncoded(reader, context.max_body_bytes);
  if (!fields) {
    if (fields.error_kind() == ErrorKind::kTooLarge || res.status == 413) {
      Refuse(res, 413, "A feltöltés túl nagy.");
    } else if (RequestDeadlinePassed()) {
      Refuse(res, 408, "A feltöltés túl lassan érkezett.");
    } else {
      Refuse(res, 400,
             fields.error_kind() == ErrorKind::kInvalid ? "Hibás űrlap."
                                                        : "Hiányos feltöltés.");
    }
    return;
  }
  // The slot is taken only for a whole body: a slow one keeps none.
  const UploadSlot slot(*context.upload_slots, kSlotWait);
  if (!slot) {
    RefuseBusy(res, kBusyRetrySeconds);
    return;
  }
  Expected<Submission> submission = CheckSubmission(page, *fields);
  if (!submission) {
    Refuse(res, 400, "Hibás űrlap: " + submission.error());
    return;
  }
  const Expected<SubmissionRecord> record = PrepareSubmission(
      *submission, *context.content->Current(), client, LocalTimestamp());
  // Refused uploads count against their address, proven or not.
  if (!record && per_contestant && context.upload_limits != nullptr) {
    if (const int wait = context.upload_limits->TakeUpload(address)) {
      RefuseBusy(res, wait);
      return;
    }
  }
  if (record && per_contestant) {
    if (const int wait =
            context.contestant_limits->TakeUpload(*record->marker_id)) {
      RefuseBusy(res, wait);
      return;
    }
  }
  if (!record && record.error_kind() == ErrorKind::kInvalid) {
    std::fprintf(stderr, "billora-server: %s upload from %s refused: %s\n",
                 std::string(PageName(page)).c_str(), client.c_str(),
                 record.error().c_str());
    Refuse(res, 422,
           "A feltöltés eredménye nem fogadható el: " + record.error());
    return;
  }
  if (!record) {
    // Nothing of an unproven competition upload is kept: it must not reach
    // a board or a marker, and a stranger's row would only be noise.
    std::fprintf(stderr,
                 "billora-server: competition upload from %s refused: %s\n",
                 client.c_str(), record.error().c_str());
    Refuse(res, 403,
           "A versenyfeltöltés nem igazolt: a versenyző azonosítója vagy "
           "jelszava nem egyezik.");
    return;
  }
  // What a sender may store per hour: a proven competition upload counts
  // against its contestant, anything else against the client address.
  const std::string sender = record->proven_competition
                                 ? "contestant " + *record->marker_id
                                 : AddressKey(client);
  const std::int64_t bytes = static_cast<std::int64_t>(
      record->email.size() + record->name.size() + record->message.size());
  if (context.byte_budget != nullptr) {
    if (const int wait = context.byte_budget->Take(sender, bytes)) {
      res.set_header("Retry-After", std::to_string(wait));
      Refuse(res, 429,
             "Erről a címről most túl sok adat érkezett, próbálja újra "
             "később.");
      return;
    }
  }
  const Expected<std::int64_t> saved = context.store->Save(*record);
  if (!saved && context.byte_budget != nullptr) {
    context.byte_budget->Return(sender, bytes);
  }
  if (!saved) {
    std::fprintf(stderr, "billora-server: storing an upload failed: %s\n",
                 saved.error().c_str());
    if (saved.error_kind() == ErrorKind::kFull) {
      Refuse(res, 507,
             "A szerver tárhelye megtelt, a feltöltés nem rögzíthető.");
    } else {
      Refuse(res, 503, "A feltöltés most nem rögzíthető, próbálja újra.");
    }
    return;
  }
  res.set_header("Cache-Control", "no-store");
  res.set_content(UploadAcceptedPage(page, *saved), kHtmlType);
}

void AddUploadPage(httplib::Server& server, const RouteContext& context,
                   std::string_view path, UploadPage page) {
  const std::string route(path);
  server.Get(route,
             [route, page](const httplib::Request&, httplib::Response& res) {
               res.set_header("Cache-Control", "no-store");
               res.set_content(UploadFormPage(page, route), kHtmlType);
             });
  server.Post(route, [context, page](const httplib::Request& req,
                                     httplib::Response& res,
                                     const httplib::ContentReader& reader) {
    HandleSubmission(context, page, req, res, reader);
  });
}

}  // namespace

void AddUploadRoutes(httplib::Server& server, const RouteContext& context) {
  AddUploadPage(server, context, kPracticeUploadPath, UploadPage::kPractice);
  AddUploadPage(server, context, kCompetitionUploadPath,
                UploadPage::kCompetition);
  AddUploadPage(server, context, kTestUploadPath, UploadPage::kTest);
}

}  // namespace billora
