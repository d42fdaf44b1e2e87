/*
 * Converts centimetres to twips at 567 per centimetre, rounded.
 */
#include <cmath>

#include "engine/shell/styled_document.h"

namespace billora {

int CentimetresToTwips(double cm) {
  return static_cast<int>(std::lround(cm * 567.0));
}

}  // namespace billora
