#pragma once
// The teacher's copy text for printing: every line with the running
// keystroke count at its right end, grouped by five lines.

#include <optional>
#include <string>
#include <vector>

#include "engine/shell/styled_document.h"

namespace billora {

struct KeystrokeAnnotation {
  std::vector<std::string> header_lines;
  // Text lines from the start (leading "*" and the closing lines removed).
  std::vector<std::string> lines;
  std::vector<int> running_counts;  // one per line
  int longest_line = 0;
  bool group_by_five = true;  // GroupByFive
};

KeystrokeAnnotation AnnotateKeystrokes(
    const std::vector<std::string>& document_lines);

// "A leghosszabb sor több mint 70 karaktert tartalmaz:\r\n            (" + n
// + ")" when longest > 70.
std::optional<std::string> KeystrokeLongLineRefusal(int longest_line);

StyledDocument KeystrokeAnnotationDocument(const KeystrokeAnnotation& a,
                                           double top_cm, double bottom_cm);

}  // namespace billora
