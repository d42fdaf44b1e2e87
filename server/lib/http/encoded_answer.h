#pragma once
// Answers compressed once, not for every client: a page or a CSV is
// compressed when it is built, and each client that accepts gzip gets those
// bytes. Compressing every answer anew for every client (Brotli at its
// default quality costs tens of milliseconds for a board page) would let a
// few hundred spectators fill the server's cores.

#include <memory>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace billora {

// Set by the server on a request whose Accept-Encoding takes gzip; the
// client's own Accept-Encoding is taken off, so the library compresses
// nothing by itself. A client cannot set it: whatever it sends under this
// name is removed first.
inline constexpr const char* kAcceptsGzipHeader = "Billora-Accepts-Gzip";

struct EncodedAnswer {
  std::string plain;
  std::string gzip;  // empty: not worth it (a small body)
};

// True when an Accept-Encoding value takes gzip (or "*") with a weight
// above 0.
bool AcceptsGzip(std::string_view accept_encoding);

// The request as the routes see it: kAcceptsGzipHeader in place of the
// client's Accept-Encoding.
void NoteAcceptedEncoding(httplib::Request& req);

// `plain` and, from 1 KiB on, its gzip form.
std::shared_ptr<const EncodedAnswer> EncodeAnswer(std::string plain);

// The answer's body in the form the request takes, with its type; Vary
// tells caches that the form depends on Accept-Encoding.
void SetEncodedContent(const httplib::Request& req, httplib::Response& res,
                       const EncodedAnswer& answer, const char* content_type);

}  // namespace billora
