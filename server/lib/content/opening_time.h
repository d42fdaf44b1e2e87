#pragma once
// The competition's opening time in settings.txt. The contestant list
// carries the password verifiers, which can be guessed offline; it is
// published only from this time on, so guessing cannot start days ahead.

#include <chrono>
#include <string_view>

#include "engine/base/expected.h"

namespace billora {

using WallTime = std::chrono::system_clock::time_point;

// The settings.txt key of the opening time.
inline constexpr std::string_view kCompetitionOpensKey = "competition_opens";

// "YYYY-MM-DD HH:MM[:SS] OFFSET" (a "T" may stand for the blank), OFFSET
// "+HH:MM", "-HH:MM" or "Z". The offset is required: a server often runs
// on UTC while the organiser thinks in Hungarian time, summer or winter.
Expected<WallTime> ParseOpeningTime(std::string_view text);

}  // namespace billora
