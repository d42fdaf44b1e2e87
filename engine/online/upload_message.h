#pragma once
// The text a result upload sends in its "message" field when it carries a
// work package: the package's lines de-scrambled.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"

namespace billora {

// Inflates a work package (which has no check line) and de-scrambles every
// non-empty line; empty lines stay.
Expected<std::vector<std::string>> DescramblePackageLines(
    std::string_view compressed);

// The lines as the message: each ended by CR LF. A short upload stops after
// the first non-empty line from the 15th line on.
std::string UploadMessageText(const std::vector<std::string>& lines,
                              bool short_upload);

}  // namespace billora
