#pragma once
// Character comparison of one work line with its etalon line: builds the
// display row and marks the wrong, missing and extra characters.

#include <string_view>

#include "engine/measures/evaluation_state.h"

namespace billora {

struct CharCompareResult {
  bool etalon_left_over = false;  // etalon characters remained after the work
  int etalon_lines_consumed = 0;  // further etalon lines the row ran on into
};

// Compares work line `wi` with etalon text `etalon` (etalon line `ei`) into
// row `r` (text and marks, without the running count). Reads the tables for
// the neighbouring lines that decide a line run-on.
CharCompareResult CompareCharacters(EvaluationTables& tables, int r, int wi,
                                    int ei, std::string_view etalon);

}  // namespace billora
