/*
 * Finds words in typed text for the live spelling check. FindFinishedWord looks only at the last
 * 31 characters and takes the word before the last space, after stepping over up to two trailing
 * spaces. It trims one punctuation mark at each end and, where control characters sit inside the
 * word, splits off the text before them as a previous part. LineWords splits a whole line into
 * words, dropping control characters but keeping columns counted over the raw line.
 */
#include "engine/typing/live_spelling.h"

#include <utility>

#include "engine/typing/known_words.h"

namespace billora {
namespace {

// How far back from the end FindFinishedWord searches; a longer word is seen only from the start
// of this window.
constexpr std::size_t kLookBack = 31;
constexpr int kMaxMarkTrim = 2;

bool IsControl(char c) { return static_cast<unsigned char>(c) < 32; }

bool EndsPreviousPart(char c) {
  return c == '.' || c == ',' || c == '?' || c == '!' || c == ' ';
}

}  // namespace

FinishedWord FindFinishedWord(std::string_view text) {
  FinishedWord word;
  const std::size_t piece_start =
      text.size() > kLookBack ? text.size() - kLookBack : 0;
  const std::string_view piece = text.substr(piece_start);
  word.recheck = piece.find("  ") != std::string_view::npos ||
                 piece.find('\r') != std::string_view::npos;

  // Stepping over up to two spaces lets "word  " still find "word"; a third trailing space leaves
  // the word empty.
  std::size_t end = text.size();
  for (int dropped = 0;
       dropped < 2 && end > piece_start && text[end - 1] == ' '; ++dropped) {
    --end;
  }
  std::size_t begin = piece_start;
  // If the window holds no space, the word starts at the window's start.
  for (std::size_t i = end; i > piece_start; --i) {
    if (text[i - 1] == ' ') {
      begin = i;
      break;
    }
  }
  // Example: "ok, fine. " drops the trailing space, begins at 'f' after the space, then trims the
  // '.', giving "fine".
  if (begin < end &&
      IsWordEdgePunctuation(static_cast<unsigned char>(text[begin])))
    ++begin;
  if (begin < end &&
      IsWordEdgePunctuation(static_cast<unsigned char>(text[end - 1])))
    --end;

  // A control character inside the word, such as a CR, splits it: the text before the first one
  // becomes the previous part, and the word itself starts after the last one.
  std::size_t first_break = end;
  std::size_t last_break = end;
  for (std::size_t i = begin; i < end; ++i) {
    if (!IsControl(text[i])) continue;
    if (first_break == end) first_break = i;
    last_break = i;
  }
  if (first_break != end) {
    word.has_previous_part = true;
    word.previous_begin = begin;
    word.previous_end = first_break;
    // Only . , ? ! or a space is dropped here, and only one; a trailing ':' or ';' stays in the
    // previous part.
    if (word.previous_end > word.previous_begin &&
        EndsPreviousPart(text[word.previous_end - 1])) {
      --word.previous_end;
    }
    // When the last control character is the word's final character, begin reaches end and the
    // word is empty.
    begin = last_break + 1;
  }
  word.begin = begin;
  word.end = end;
  return word;
}

// Columns are positions in the raw line, so for a word with a control character inside, length
// counts that character while text omits it.
std::vector<LineWord> LineWords(std::string_view line) {
  // The printable characters with the columns they stand in.
  std::vector<std::pair<char, int>> chars;
  chars.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!IsControl(line[i])) chars.emplace_back(line[i], static_cast<int>(i));
  }
  std::vector<LineWord> words;
  const std::size_t n = chars.size();
  const auto is_space = [&chars](std::size_t i) {
    return chars[i].first == ' ';
  };
  // A line holding only one or two spaces once control characters are dropped has no words.
  if (n == 0 || (n <= 2 && is_space(0) && is_space(n - 1))) return words;
  std::size_t from = is_space(0) ? 1 : 0;
  std::size_t to = is_space(n - 1) ? n - 1 : n;

  std::size_t i = from;
  while (i < to) {
    if (is_space(i)) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < to && !is_space(j)) ++j;
    LineWord word;
    word.column = chars[i].second;
    word.length = chars[j - 1].second - word.column + 1;
    for (std::size_t k = i; k < j; ++k) word.text += chars[k].first;
    std::size_t kept = j;
    // Up to two edge marks are trimmed from marked_length only; text and length keep them.
    // Example: "ok?!" at column 0 has length 4 and marked_length 2, and a word made only of marks
    // gets marked_length 0.
    for (int trimmed = 0; trimmed < kMaxMarkTrim && kept > i &&
                          IsWordEdgePunctuation(static_cast<unsigned char>(
                              chars[kept - 1].first));
         ++trimmed) {
      --kept;
    }
    word.marked_length =
        kept > i ? chars[kept - 1].second - word.column + 1 : 0;
    words.push_back(std::move(word));
    i = j;
  }
  return words;
}

}  // namespace billora
