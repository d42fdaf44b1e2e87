/*
 * Judges contestant passwords and draws new ones. ContestantPasswordWeakness folds case and
 * accents, then checks in a fixed order: a common word, the kinds of character, the number of
 * different characters, runs along a row, and runs taken from the ID. The first check that matches
 * is the result. NewContestantPassword draws characters uniformly from the alphabet with libsodium
 * and draws again until that check finds nothing. The folded word list is built once, on first
 * use.
 */
#include "server/lib/content/contestant_passwords.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "engine/text/cp1250.h"
#include "server/lib/content/password_words.h"

namespace billora {
namespace {

// Fewer different characters than this is a pattern, not a draw.
constexpr std::size_t kLeastDifferent = 4;
// Both lengths are fixed, so a 5-character password has 3 windows of 3 and 2 windows of 4.
constexpr std::size_t kSequenceLength = 3;
constexpr std::size_t kIdRunLength = 4;

// Rows a guesser walks along (folded as below): the alphabet, the digits,
// and the letter and digit rows of the Hungarian and the English keyboard.
constexpr std::array<std::string_view, 9> kRows = {
    "abcdefghijklmnopqrstuvwxyz",
    "0123456789ouo",  // 0-9 ö ü ó
    "1234567890",
    "qwertzuiopou",
    "asdfghjkleau",
    "iyxcvbnm",
    "qwertyuiop",
    "asdfghjkl",
    "zxcvbnm",
};

// Accented letters count with their case, so "á" adds no kind beyond "a".
enum class Kind { kLower, kUpper, kDigit, kOther };

// The Hungarian accented letters of CP1250, upper case then lower case, and
// the plain letter each stands on.
constexpr std::string_view kAccentedUpper =
    "\xC1\xC9\xCD\xD3\xD6\xD5\xDA\xDC\xDB";
constexpr std::string_view kAccentedLower =
    "\xE1\xE9\xED\xF3\xF6\xF5\xFA\xFC\xFB";
constexpr std::string_view kAccentBase = "aeiooouuu";

// Each byte is one CP1250 character, so the checks work byte by byte.
Kind KindOf(char c) {
  if (c >= 'a' && c <= 'z') return Kind::kLower;
  if (c >= 'A' && c <= 'Z') return Kind::kUpper;
  if (c >= '0' && c <= '9') return Kind::kDigit;
  if (kAccentedLower.find(c) != std::string_view::npos) return Kind::kLower;
  if (kAccentedUpper.find(c) != std::string_view::npos) return Kind::kUpper;
  return Kind::kOther;
}

// Lower case without accents: "Körte" and "korte" are the same guess.
std::string Folded(std::string_view cp1250) {
  // The accented tables and kAccentBase are indexed by the same position, so all three must keep
  // the same order and length. Digits and signs pass through unchanged.
  std::string folded;
  for (const char c : cp1250) {
    if (c >= 'A' && c <= 'Z') {
      folded += static_cast<char>(c - 'A' + 'a');
    } else if (const std::size_t at = kAccentedUpper.find(c);
               at != std::string_view::npos) {
      folded += kAccentBase[at];
    } else if (const std::size_t low = kAccentedLower.find(c);
               low != std::string_view::npos) {
      folded += kAccentBase[low];
    } else {
      folded += c;
    }
  }
  return folded;
}

bool HoldsWord(const std::string& folded) {
  // A function-local static, initialised once and on first call only.
  static const std::vector<std::string> folded_words = [] {
    std::vector<std::string> words;
    for (const std::string_view word : CommonPasswordWords()) {
      words.push_back(Folded(Utf8ToCp1250(word)));
    }
    return words;
  }();
  for (const std::string& folded_word : folded_words) {
    if (folded.find(folded_word) != std::string::npos) return true;
    // "szilv" is as good a guess as "szilva".
    if (folded_word.size() > folded.size() && folded_word.starts_with(folded)) {
      return true;
    }
  }
  return false;
}

bool RunsOn(const std::string& folded) {
  // Each 3-window is tried forwards and backwards against every row. "k3210" has "210", whose
  // reverse "012" lies on the digits row, so it is kSequence.
  for (std::size_t i = 0; i + kSequenceLength <= folded.size(); ++i) {
    const std::string forward = folded.substr(i, kSequenceLength);
    const std::string backward(forward.rbegin(), forward.rend());
    for (const std::string_view row : kRows) {
      if (row.find(forward) != std::string_view::npos ||
          row.find(backward) != std::string_view::npos) {
        return true;
      }
    }
  }
  return false;
}

bool TakenFromId(const std::string& folded, const std::string& folded_id) {
  // "ab12x" for ID "XAB12" folds its window "ab12" into "xab12", so it is kFromId. An ID shorter
  // than 4 never matches.
  for (std::size_t i = 0; i + kIdRunLength <= folded.size(); ++i) {
    if (folded_id.find(folded.substr(i, kIdRunLength)) != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace

PasswordWeakness ContestantPasswordWeakness(std::string_view password,
                                            std::string_view id) {
  const std::string folded = Folded(password);
  if (HoldsWord(folded)) return PasswordWeakness::kWord;
  std::set<Kind> kinds;
  // Kinds come from the unfolded password, so case still counts here.
  for (const char c : password) kinds.insert(KindOf(c));
  if (kinds.size() < 2) return PasswordWeakness::kOneKind;
  // Distinct raw bytes, case kept: "aAaAa" has two kinds but only 2 different characters, so it is
  // kFewCharacters.
  if (std::set<char>(password.begin(), password.end()).size() <
      kLeastDifferent) {
    return PasswordWeakness::kFewCharacters;
  }
  if (RunsOn(folded)) return PasswordWeakness::kSequence;
  if (TakenFromId(folded, Folded(id))) return PasswordWeakness::kFromId;
  return PasswordWeakness::kNone;
}

std::string_view PasswordWeaknessText(PasswordWeakness weakness) {
  switch (weakness) {
    case PasswordWeakness::kNone:
      return "no weakness found";
    case PasswordWeakness::kWord:
      return "it holds a common word or name, or the start of one";
    case PasswordWeakness::kOneKind:
      return "it has only one kind of character (lower-case letters, "
             "upper-case letters, digits or signs)";
    case PasswordWeakness::kFewCharacters:
      return "it has fewer than 4 different characters";
    case PasswordWeakness::kSequence:
      return "it has 3 characters in a row of the alphabet, the digits or "
             "the keyboard";
    case PasswordWeakness::kFromId:
      return "it has 4 characters of the contestant's ID";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

Expected<std::string> NewContestantPassword(std::string_view id) {
  // sodium_init may be called on every draw; only a negative result is a failure.
  if (sodium_init() < 0) {
    return Expected<std::string>::Failure("no random source");
  }
  // Converted once to CP1250 so that each index picks one whole character, not part of a UTF-8
  // sequence.
  static const std::string alphabet = Utf8ToCp1250(kContestantPasswordAlphabet);
  std::string password;
  do {
    password.clear();
    while (password.size() < kContestantPasswordCharacters) {
      // randombytes_uniform gives a uniform index below the alphabet size, with no modulo bias.
      password += alphabet[randombytes_uniform(
          static_cast<std::uint32_t>(alphabet.size()))];
    }
  } while (ContestantPasswordWeakness(password, id) != PasswordWeakness::kNone);
  return password;
}

}  // namespace billora
