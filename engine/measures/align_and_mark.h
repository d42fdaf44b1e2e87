#pragma once
// Pairs the work lines with the etalon lines and builds the display rows:
// identical, compared, missing and extra lines, a restarted etalon, and the
// closing row.

#include "engine/measures/evaluation_state.h"

namespace billora {

// Sets tables.etalon_text_start and etalon_has_star_line. `cut_first_line`
// is the first work text line the etalon was cut to (0 when it was not cut):
// the etalon's text starts on the line cut for it.
void FindEtalonTextStart(EvaluationTables& tables, int cut_first_line = 0);

struct WorkStartHints {
  int kept_lines = 0;      // lines kept at the top of the editor before typing
  int header_lines = -1;   // lines of a known header, -1 when unknown
  int cut_first_line = 0;  // first work text line found by the etalon cut
};

// Sets tables.work_text_start (needs the etalon's text start first).
void FindWorkTextStart(EvaluationTables& tables, const WorkStartHints& hints);

// Builds rows, marks and kinds from work_text_start on; sets
// display_width from the longest work line first.
void AlignAndMark(EvaluationTables& tables);

// Width of a display row for the given longest work line.
int DisplayWidthFor(int longest_work_line);

}  // namespace billora
