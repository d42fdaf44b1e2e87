#include "measures/keystroke_annotation.h"

namespace billora {

KeystrokeAnnotation AnnotateKeystrokes(const std::vector<std::string>&) {
  return {};
}
std::optional<std::string> KeystrokeLongLineRefusal(int) { return std::nullopt; }
StyledDocument KeystrokeAnnotationDocument(const KeystrokeAnnotation&, double,
                                           double) {
  return {};
}

}  // namespace billora
