/*
 * Decides whether a client takes gzip, and builds answers once in plain and, where it pays, gzip
 * form to be served to many requests. NoteAcceptedEncoding runs on each request before routing. It
 * turns Accept-Encoding into a single internal header, which SetEncodedContent later reads to pick
 * a form. EncodeAnswer compresses once, so later responses only choose between the two stored
 * strings.
 */
#include "server/lib/http/encoded_answer.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace billora {
namespace {

// Bodies under 1 KiB are left uncompressed.
constexpr std::size_t kSmallestCompressed = 1024;

// Only spaces and tabs are trimmed.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// The comparison is case-insensitive, as coding names and parameter names are.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A weight of 0 ("q=0", "q=0.000") refuses the coding.
bool ZeroWeight(std::string_view parameters) {
  // Only the first "q=" parameter decides. For example, "level=1;q=0.5" gives false because the
  // digit 5 remains.
  while (!parameters.empty()) {
    const std::size_t semicolon = parameters.find(';');
    std::string_view parameter = Trim(parameters.substr(0, semicolon));
    parameters = semicolon == std::string_view::npos
                     ? std::string_view()
                     : parameters.substr(semicolon + 1);
    if (parameter.size() < 2 || !SameLetters(parameter.substr(0, 2), "q=")) {
      continue;
    }
    parameter.remove_prefix(2);
    // The weight is zero when it has only '0' and '.' characters.
    return parameter.find_first_not_of("0.") == std::string_view::npos;
  }
  return false;
}

std::string Gzip(std::string_view plain) {
  z_stream stream{};
  // 31: a gzip wrapper around the deflate stream.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    return {};
  }
  // deflateBound gives enough room for the whole output, so the single Z_FINISH call below can
  // complete the stream.
  std::string out(deflateBound(&stream, plain.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  // An empty result means the compression failed, and EncodeAnswer then keeps the plain form only.
  return result == Z_STREAM_END ? out : std::string();
}

}  // namespace

// For example, "br, gzip;q=0.8" gives true, "gzip;q=0" gives false, and "*" counts as gzip.
bool AcceptsGzip(std::string_view accept_encoding) {
  while (!accept_encoding.empty()) {
    const std::size_t comma = accept_encoding.find(',');
    const std::string_view item = accept_encoding.substr(0, comma);
    accept_encoding = comma == std::string_view::npos
                          ? std::string_view()
                          : accept_encoding.substr(comma + 1);
    const std::size_t semicolon = item.find(';');
    const std::string_view coding = Trim(item.substr(0, semicolon));
    if ((SameLetters(coding, "gzip") || coding == "*") &&
        (semicolon == std::string_view::npos ||
         !ZeroWeight(item.substr(semicolon + 1)))) {
      return true;
    }
  }
  return false;
}

void NoteAcceptedEncoding(httplib::Request& req) {
  const bool gzip = AcceptsGzip(req.get_header_value("Accept-Encoding"));
  // A header of this name sent by the client is removed first, so only this function decides
  // whether it is present.
  req.headers.erase(kAcceptsGzipHeader);
  req.headers.erase("Accept-Encoding");
  if (gzip) req.headers.emplace(kAcceptsGzipHeader, "1");
}

std::shared_ptr<const EncodedAnswer> EncodeAnswer(std::string plain) {
  auto answer = std::make_shared<EncodedAnswer>();
  if (plain.size() >= kSmallestCompressed) {
    answer->gzip = Gzip(plain);
    // A gzip form that is no smaller than the plain one is dropped.
    if (answer->gzip.size() >= plain.size()) answer->gzip.clear();
  }
  answer->plain = std::move(plain);
  return answer;
}

void SetEncodedContent(const httplib::Request& req, httplib::Response& res,
                       const EncodedAnswer& answer, const char* content_type) {
  // Vary is set on both branches, so caches keep the two forms apart.
  res.set_header("Vary", "Accept-Encoding");
  if (!answer.gzip.empty() && req.has_header(kAcceptsGzipHeader)) {
    res.set_header("Content-Encoding", "gzip");
    res.set_content(answer.gzip, content_type);
  } else {
    res.set_content(answer.plain, content_type);
  }
}

}  // namespace billora
