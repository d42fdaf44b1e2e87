/*
 * Keeps at most one range, and only for a content file.
 */
#include "server/lib/http/byte_ranges.h"

#include <httplib.h>

namespace billora {

void KeepServableRanges(httplib::Request& req, bool content_file) {
  if (!content_file || req.ranges.size() > 1) req.ranges.clear();
}

}  // namespace billora
