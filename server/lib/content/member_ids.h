#pragma once
// Member IDs are the members' only sign-in credential and the directory is
// public, so an ID must not be guessable: random IDs for new members, and a
// warning for registered IDs that are not such or look like a counter.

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

// Whether NewMemberId could have made `id`: kMemberIdLength characters, all
// but a prefix of at most 2 from the alphabet.
bool MayBeNewMemberId(std::string_view id);

// One line for the organiser naming the IDs that are easy to guess: those
// NewMemberId could not have made (birth dates, names, counters, whatever
// was made by hand), and those that differ from another only in a number
// that counts up (the same text around a digit run, the numbers close
// together). Knowing or guessing one such ID opens that member's line.
std::optional<std::string> GuessableMemberIdWarning(
    const std::vector<std::string>& ids);

}  // namespace billora
