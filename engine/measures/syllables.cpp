#include "measures/syllables.h"

namespace billora {

bool IsSyllableVowel(unsigned char) { return false; }
int CountSyllables(std::string_view) { return 0; }
SyllableAnnotation AnnotateSyllables(const std::vector<std::string>&,
                                     const SyllableOptions&) {
  return {};
}
std::optional<std::string> SyllableLongLineWarning(int) { return std::nullopt; }
StyledDocument SyllableRewrapDocument(const SyllableAnnotation&, int, double,
                                      double) {
  return {};
}
StyledDocument SyllableCountDocument(const SyllableAnnotation&,
                                     const SyllableOptions&, double, double) {
  return {};
}

}  // namespace billora
