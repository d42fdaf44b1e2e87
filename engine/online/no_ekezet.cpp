/*
 * Cuts a name to a byte limit, first by dropping the bytes just before the first " (" and then by
 * dropping bytes from the start, and afterwards maps the listed single-byte accented letters to
 * plain letters.
 */
#include "engine/online/no_ekezet.h"

namespace billora {
namespace {

char PlainLetter(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0xF6:
    case 0xF3:
    case 0xF5:
      return 'o';  // ö ó ő
    case 0xFC:
    case 0xFA:
    case 0xFB:
      return 'u';  // ü ú ű
    case 0xE9:
      return 'e';  // é
    case 0xE1:
    case 0xE4:
      return 'a';  // á ä
    case 0xED:
      return 'i';  // í
    case 0xD6:
    case 0xD3:
    case 0xD5:
      return 'O';  // Ö Ó Ő
    case 0xDC:
    case 0xDA:
    case 0xDB:
      return 'U';  // Ü Ú Ű
    case 0xC9:
      return 'E';  // É
    case 0xC1:
    case 0xC4:
      return 'A';  // Á Ä
    case 0xCD:
      return 'I';  // Í
    default:
      return c;
  }
}

}  // namespace

std::string SetNoEkezet(std::string_view text, std::size_t max_length) {
  std::string result(text);
  // With zero no cut can happen, so only the letter mapping applies.
  if (max_length == 0) max_length = result.size();
  if (result.size() > max_length) {
    const std::size_t parenthesis = result.find(" (");
    const std::size_t excess = result.size() - max_length;
    // Example: "abcdefgh (xy)" (13 bytes) with limit 10 gives excess 3; " (" is at 8, and 8 ≥ 3,
    // so erase(5, 3) leaves "abcde (xy)". When fewer bytes than the excess stand before " (", this
    // step is skipped.
    if (parenthesis != std::string::npos && parenthesis >= excess) {
      result.erase(parenthesis - excess, excess);
    }
  }
  if (result.size() > max_length) {
    // Keeps the tail, so a parenthesised end survives.
    result.erase(0, result.size() - max_length);
  }
  for (char& c : result) c = PlainLetter(c);
  return result;
}

}  // namespace billora
