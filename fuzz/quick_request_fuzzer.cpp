// Any bytes as what a connection sends first: the download loop's reading
// of a request head stays inside the bytes, takes only what a plain GET may
// hold, and agrees with itself when more bytes follow.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/lib/http/quick_request.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const billora::QuickRequest request = billora::ReadQuickRequest(bytes);
  if (request.kind != billora::QuickRequestKind::kQuick) {
    return 0;
  }
  Check(request.head_length >= 18 && request.head_length <= size);
  const std::string_view head = bytes.substr(0, request.head_length);
  Check(head.starts_with("GET /") && head.ends_with("\r\n\r\n"));
  // The path lies inside the request line and holds no escape or query.
  Check(request.path.data() == bytes.data() + 4);
  Check(request.path.find_first_of("%?+ \r\n") == std::string_view::npos);
  // What follows the head does not change how the head reads.
  std::string longer(bytes);
  longer += "GET / HTTP/1.1\r\n\r\n";
  const billora::QuickRequest again = billora::ReadQuickRequest(longer);
  Check(again.kind == request.kind &&
        again.head_length == request.head_length &&
        again.close == request.close && again.path == request.path);
  return 0;
}
