/*
 * Resolves, rewrites and checks web addresses. ResolveUrl and IsWebAddress parse with libcurl's
 * URL API. They hold the CURLU handle and each string libcurl returns in unique_ptrs whose
 * deleters call curl_url_cleanup and curl_free, so every early return releases them.
 * ReplaceAddressExtension works on the text alone, finding the path between the host and any query
 * or fragment.
 */
#include "engine/online/url.h"

#include <curl/curl.h>

#include <memory>

namespace billora {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct CurlStringDeleter {
  void operator()(char* text) const { curl_free(text); }
};

}  // namespace

Expected<std::string> ResolveUrl(std::string_view base,
                                 std::string_view reference) {
  UrlHandle url(curl_url());
  if (!url) return Expected<std::string>::Failure("out of memory");
  // libcurl takes NUL-terminated strings, hence the copies of the views.
  const std::string base_text(base);
  if (curl_url_set(url.get(), CURLUPART_URL, base_text.c_str(), 0) !=
      CURLUE_OK) {
    return Expected<std::string>::Failure("not an address: " + base_text);
  }
  // Setting a second URL on a handle that already holds one makes libcurl resolve it against the
  // first. An empty reference skips this, and the result is the parsed base.
  if (!reference.empty()) {
    const std::string reference_text(reference);
    if (curl_url_set(url.get(), CURLUPART_URL, reference_text.c_str(), 0) !=
        CURLUE_OK) {
      return Expected<std::string>::Failure("not an address: " +
                                            reference_text);
    }
  }
  char* resolved = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &resolved, 0) != CURLUE_OK) {
    return Expected<std::string>::Failure("not an address: " + base_text);
  }
  // Frees libcurl's string after it has been copied into the returned std::string.
  std::unique_ptr<char, CurlStringDeleter> owner(resolved);
  return std::string(resolved);
}

std::string ReplaceAddressExtension(std::string_view address,
                                    std::string_view extension) {
  // Without "://" the whole text up to any '?' or '#' is taken as the path.
  std::size_t path_start = 0;
  const std::size_t scheme_end = address.find("://");
  if (scheme_end != std::string_view::npos) {
    path_start = address.find('/', scheme_end + 3);
    // With no path after the host, the path is empty and sits at the end of the address.
    if (path_start == std::string_view::npos) path_start = address.size();
  }
  std::size_t path_end = address.find_first_of("?#", path_start);
  if (path_end == std::string_view::npos) path_end = address.size();
  const std::string_view path =
      address.substr(path_start, path_end - path_start);
  const std::size_t last_slash = path.rfind('/');
  const std::size_t segment_start =
      last_slash == std::string_view::npos ? 0 : last_slash + 1;
  std::size_t dot = path.rfind('.');
  std::size_t stem_end = path.size();
  // A dot before the last slash belongs to a folder name: for "/v1.2/file" the extension is
  // appended rather than replacing ".2/file".
  if (dot != std::string_view::npos && dot >= segment_start) stem_end = dot;
  std::string result(address.substr(0, path_start + stem_end));
  result += extension;
  // The query and fragment are copied back unchanged after the new extension.
  result += address.substr(path_end);
  return result;
}

bool IsWebAddress(std::string_view address) {
  UrlHandle url(curl_url());
  if (!url) return false;
  const std::string text(address);
  // No flags are given that allow a missing scheme, so text without a scheme fails to parse and
  // gives false.
  if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
    return false;
  }
  char* scheme = nullptr;
  if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
    return false;
  }
  std::unique_ptr<char, CurlStringDeleter> owner(scheme);
  const std::string_view name(scheme);
  // Any other scheme, such as ftp or file, gives false.
  return name == "http" || name == "https";
}

}  // namespace billora
