#pragma once
// The spelling check of a writing from a downloaded text (Ctrl+H): every
// word typed so far is looked up in the words of the text; the unknown ones
// are shown in blue italics and counted. Texts are CP1250 with CR LF.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/typing/known_words.h"

namespace billora {

// The refusal when there is nothing to check, no downloaded text, or the
// writing has been evaluated.
inline constexpr char kOnlineSpellingRefusalText[] =
    "\r\nA helyes\xEDr\xE1s ellen\xF5rz\xE9s csak internetes feladatok "
    "\xEDr\xE1sa k\xF6zben m\xFBk\xF6"
    "dik.\r\n";
// The information when no word is unknown.
inline constexpr char kFlawlessTextNotice[] = "\r\n Hib\xE1tlan sz\xF6veg \r\n";

// The warning with the count of unknown words.
std::string UnknownWordCountText(int unknown_words);

// Whether the check may run: the editor holds text, the downloaded text
// gave words, and the writing is not evaluated yet.
bool OnlineSpellingAllowed(bool editor_has_text, bool etalon_words_known,
                           bool writing_evaluated);

// One checked word. The selection is [offset, offset + length) of the
// text; line and column (0-based, lines counted by line feeds) are where
// the selection starts.
struct SpellingPiece {
  std::size_t offset = 0;
  std::size_t length = 0;  // the whole piece when known; one less when not
  int line = 0;
  int column = 0;
  std::string word;  // as looked up
  bool known = false;
};

struct OnlineSpellingResult {
  std::vector<SpellingPiece> pieces;
  int unknown_words = 0;
};

// The word a piece is looked up as: one trailing space dropped, characters
// below 32 dropped, and of space ! , . : ; ? only those kept that stand
// neither first nor last in the piece.
std::string OnlineSpellingWord(std::string_view piece);

// Walks the text: a word ends at each space (the piece includes the space)
// and at each line feed (the piece stops before the CR); leading spaces of
// a piece are dropped and a piece whose word is empty is skipped. A last
// word with no space or line break after it is still being typed and is
// not checked.
OnlineSpellingResult CheckOnlineSpelling(std::string_view text,
                                         const KnownWords& etalon_words);

}  // namespace billora
