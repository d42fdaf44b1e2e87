#pragma once
// settings.txt: the six online settings as "key = value" lines, and the
// competition's opening time. Every key is optional; "{base}" in a value
// stands for the server's public address.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "server/lib/content/content.h"
#include "server/lib/content/content_text.h"
#include "server/lib/content/opening_time.h"

namespace billora {

// Settings 1-6 in UTF-8: defaults, overridden by the file's entries, with
// "{base}" replaced by `public_base`. Unknown keys and lines without "=" are
// errors.
Expected<std::array<std::string, kOnlineSettingCount>> ParseSettings(
    const std::vector<NumberedLine>& entries, std::string_view public_base,
    std::string_view shown);

// The competition's opening time (the key kCompetitionOpensKey, which
// ParseSettings passes over); none when the file does not give it.
Expected<std::optional<WallTime>> ParseCompetitionOpens(
    const std::vector<NumberedLine>& entries, std::string_view shown);

// Settings without a settings.txt.
std::array<std::string, kOnlineSettingCount> DefaultSettings(
    std::string_view public_base);

}  // namespace billora
