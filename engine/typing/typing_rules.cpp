#include "engine/typing/typing_rules.h"

namespace billora {

bool IsTypedCharacter(unsigned char c) { return c >= 32 && c != 127; }

unsigned char Capitalise(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case 0xE1:  // á
    case 0xE4:  // ä
    case 0xE9:  // é
    case 0xED:  // í
    case 0xF3:  // ó
    case 0xF5:  // ő
    case 0xF6:  // ö
    case 0xFA:  // ú
    case 0xFB:  // ű
    case 0xFC:  // ü
      // In CP1250 these capitals sit exactly 32 below their small letters.
      return static_cast<unsigned char>(c - 0x20);
    default:
      return c;
  }
}

bool StartsSentence(const RecentChars& recent) {
  const char mark = recent[1];
  const char before = recent[2];
  return recent[0] == ' ' && (mark == '.' || mark == '!' || mark == '?') &&
         !(before >= '0' && before <= '9');
}

void PushRecentChar(RecentChars& recent, unsigned char c) {
  recent[2] = recent[1];
  recent[1] = recent[0];
  recent[0] = static_cast<char>(c);
}

bool InsertsIntoTypedText(int caret_line, int line_count,
                          int chars_after_caret) {
  return caret_line < line_count - 1 || chars_after_caret >= 2;
}

}  // namespace billora
