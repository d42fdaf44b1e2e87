/*
 * Builds the messages and the gate of the downloaded-text spelling check. It walks the typed text
 * piece by piece and turns each finished word into a SpellingPiece, looked up in the etalon's
 * known words.
 */
#include "engine/typing/online_spelling.h"

namespace billora {

std::string UnknownWordCountText(int unknown_words) {
  return "\r\nHib\xE1s szavak sz\xE1ma: " + std::to_string(unknown_words) +
         "\r\n";
}

bool OnlineSpellingAllowed(bool editor_has_text, bool etalon_words_known,
                           bool writing_evaluated) {
  return editor_has_text && etalon_words_known && !writing_evaluated;
}

std::string OnlineSpellingWord(std::string_view piece) {
  // Only the one space that ends a piece is dropped. Edge punctuation is then judged by its index
  // in what remains.
  if (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
  std::string word;
  word.reserve(piece.size());
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const auto c = static_cast<unsigned char>(piece[i]);
    if (c < 32) continue;
    // The edges are the piece's first and last index, not the word's. A control character dropped
    // at index 0 still leaves the next character off the edge.
    const bool at_edge = i == 0 || i + 1 == piece.size();
    if (at_edge && IsWordEdgePunctuation(c)) continue;
    word += piece[i];
  }
  return word;
}

OnlineSpellingResult CheckOnlineSpelling(std::string_view text,
                                         const KnownWords& etalon_words) {
  OnlineSpellingResult result;
  int line = 0;
  std::size_t line_start = 0;
  std::size_t word_start = 0;
  const auto check = [&](std::size_t begin, std::size_t end) {
    while (begin < end && text[begin] == ' ') ++begin;
    std::string word = OnlineSpellingWord(text.substr(begin, end - begin));
    if (word.empty()) return;
    SpellingPiece piece;
    piece.offset = begin;
    piece.line = line;
    piece.column = static_cast<int>(begin - line_start);
    piece.known = etalon_words.Contains(word);
    // An unknown piece's selection leaves out its last character. For a space-ended piece that is
    // the space: "alma " unknown at offset 10 gives offset 10, length 4.
    piece.length = end - begin - (piece.known ? 0 : 1);
    piece.word = std::move(word);
    if (!piece.known) ++result.unknown_words;
    result.pieces.push_back(std::move(piece));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') {
      // The end is i + 1, so the space belongs to the piece.
      check(word_start, i + 1);
      word_start = i + 1;
    } else if (text[i] == '\n') {
      std::size_t end = i;
      // This stops before the CR of a CR LF pair; the guard keeps end from going below word_start.
      if (end > word_start && text[end - 1] == '\r') --end;
      check(word_start, end);
      word_start = i + 1;
      ++line;
      // line_start moves past the line feed, so columns restart at 0 on the next line.
      line_start = i + 1;
    }
  }
  return result;
}

}  // namespace billora
