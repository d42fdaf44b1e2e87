#pragma once
// Member IDs are the members' only sign-in credential and the directory is
// public, so an ID must not be guessable: random IDs for new members, and a
// warning when the registered IDs look like a counter.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"

namespace billora {

// Upper-case letters and digits without 0/O and 1/I, which are misread when
// an ID is copied from paper: 32 characters, 5 bits each.
inline constexpr std::string_view kMemberIdAlphabet =
    "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

// `prefix` (at most 2 characters of the alphabet's kind, may be empty)
// followed by random characters of the alphabet up to the 10 of an ID.
Expected<std::string> NewMemberId(std::string_view prefix);

// One line for the organiser when some IDs differ only in a number that
// counts up (the same text around a digit run, the numbers close
// together): knowing one such ID, the others are a few guesses away.
std::optional<std::string> SequentialMemberIdWarning(
    const std::vector<std::string>& ids);

}  // namespace billora
