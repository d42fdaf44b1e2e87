#include "engine/measures/status_texts.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace billora {
namespace {

// printf of two integers into a CP1250 text; the formats here are short and
// an int has at most 11 characters, so the buffer always suffices.
std::string FormatTwo(const char* format, int first, int second) {
  char buffer[128];
  const int length =
      std::snprintf(buffer, sizeof buffer, format, first, second);
  if (length < 0) return std::string();
  return std::string(buffer, std::min<std::size_t>(length, sizeof buffer - 1));
}

}  // namespace

std::string KeystrokeCountStatus(int total, int selected) {
  // "Leütészám: %3d   Kijelölve: %3d"
  return FormatTwo("Le\xFCt\xE9sz\xE1m: %3d   Kijel\xF6lve: %3d", total,
                   selected);
}

std::string CaretStatus(int line, int column) {
  return FormatTwo("Sor:%3d O: %2d", line, column);
}

std::string TypingStatus(int text_length, int corrections) {
  // "Karakterszám: %3d   Javítás: %3d"
  return FormatTwo("Karaktersz\xE1m: %3d   Jav\xEDt\xE1s: %3d", text_length,
                   corrections);
}

std::string EvaluationProgressStatus(int keystrokes, int errors) {
  // "Leütésszám: %4d  Hibaszám: %2d"
  return FormatTwo("Le\xFCt\xE9ssz\xE1m: %4d  Hibasz\xE1m: %2d", keystrokes,
                   errors);
}

std::string ResetCountersStatus() {
  // "Leütészám: %3d   Összeütés: %3d"
  return FormatTwo("Le\xFCt\xE9sz\xE1m: %3d   \xD6ssze\xFCt\xE9s: %3d", 0, 0);
}

std::string ResetSyllablesStatus() {
  // "Leütészám: %3d   Szótagszám: %3d"
  return FormatTwo("Le\xFCt\xE9sz\xE1m: %3d   Sz\xF3tagsz\xE1m: %3d", 0, 0);
}

std::string KeystrokeCountMessage(int total, int selected) {
  // "A szöveg leütésszáma: " … "A kilelölt szöveg leütésszáma: " …
  return "A sz\xF6veg le\xFCt\xE9ssz\xE1ma: " + std::to_string(total) +
         "\r\n\r\n" + "A kilel\xF6lt sz\xF6veg le\xFCt\xE9ssz\xE1ma: " +
         std::to_string(selected);
}

int SelectedKeystrokesShown(int selected, int total) {
  return std::min(selected, total);
}

}  // namespace billora
