#pragma once
// A contestant's password has the 5 characters of the sign-in, and the
// contestant list publishes its verifier, so it can be guessed offline at
// the verifier's cost. Its strength can come only from the alphabet: new
// passwords are drawn at random, and a password an organiser makes up is
// refused when a guesser would try it early.

#include <string>
#include <string_view>

#include "engine/base/expected.h"

namespace billora {

inline constexpr std::size_t kContestantPasswordCharacters = 5;

// The characters of new passwords (UTF-8): what a contestant types on a
// Hungarian keyboard without AltGr, less the look-alikes 0 O o, 1 l I,
// ő ű (read as ö ü), í (missing on many Hungarian keyboards) and y z
// (swapped on a station set to an English layout). 64 characters: 6 bits
// each, 30 bits a password.
inline constexpr std::string_view kContestantPasswordAlphabet =
    "abcdefghijkmnpqrstuvwx"
    "ABCDEFGHJKLMNPQRSTUVWX"
    "23456789"
    "\xC3\xA1\xC3\xA9\xC3\xB3\xC3\xB6\xC3\xBA\xC3\xBC"   // á é ó ö ú ü
    "\xC3\x81\xC3\x89\xC3\x93\xC3\x96\xC3\x9A\xC3\x9C";  // Á É Ó Ö Ú Ü

// Why a password is among a guesser's first tries; kNone for none of the
// reasons.
enum class PasswordWeakness {
  kNone,
  kWord,           // holds a common word or name of the built-in list, or
                   // is the first 5 letters of one (case and accents aside)
  kOneKind,        // only lower-case letters, only upper-case letters, only
                   // digits or only other signs
  kFewCharacters,  // fewer than 4 different characters
  kSequence,       // 3 characters running on in the alphabet, the digits or
                   // a keyboard row, either way
  kFromId,         // 4 characters in a row of the contestant's ID
};

// The weakness of a 5-character `password` of contestant `id`, both CP1250.
PasswordWeakness ContestantPasswordWeakness(std::string_view password,
                                            std::string_view id);

// One line for the organiser: why the password is refused.
std::string_view PasswordWeaknessText(PasswordWeakness weakness);

// A new password (CP1250): 5 characters of the alphabet from libsodium's
// random source, drawn again in the rare case that the draw is weak, also
// for the contestant `id` (CP1250) where it is already known.
Expected<std::string> NewContestantPassword(std::string_view id = {});

}  // namespace billora
