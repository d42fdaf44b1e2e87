// Any bytes as a student's request file in a lab's request folder, which the
// teacher's roster editor reads: reading ends without a sanitizer report,
// and a request it accepts is written back to the same request.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/records/roster_requests.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const billora::Expected<billora::RosterRequest> request =
      billora::ParseRosterRequest(bytes);
  if (!request) {
    Check(!request.error().empty());
    return 0;
  }
  const billora::Expected<billora::RosterRequest> again =
      billora::ParseRosterRequest(billora::RosterRequestText(*request));
  Check(again.ok());
  Check(again->student_class == request->student_class &&
        again->student_name == request->student_name &&
        again->monogram == request->monogram &&
        again->account == request->account && again->time == request->time);
  Check(billora::RosterRequestFileName(request->account).ok());
  return 0;
}
