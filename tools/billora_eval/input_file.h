#pragma once
// Reading a work or an etalon from disk into the program's text form.

#include <cstddef>
#include <string>

#include "engine/base/expected.h"

namespace billora {

// A work or an etalon is a few tens of kilobytes; anything far larger is
// not a typed text.
inline constexpr std::size_t kMaxInputBytes = 1024 * 1024;

// Reads `path` (an RTF document, or plain text in UTF-8 or CP1250 with any
// line ends) into CP1250 with CR LF line ends. `what` names the file in
// errors ("work", "etalon"), which are one line. Missing, unreadable, empty,
// binary (NUL bytes) and oversized files are errors.
Expected<std::string> ReadInputText(const std::string& path,
                                    const std::string& what);

// The text of the RTF copy a conversion wrote at `rtf_path` for the file
// `source_path`; errors name the source.
Expected<std::string> ReadConvertedRtf(const std::string& rtf_path,
                                       const std::string& what,
                                       const std::string& source_path);

}  // namespace billora
