#pragma once
// The progress of one student read from a folder: the student's daily files
// (by their monogram) and every progress file there, turned into the points
// of the progress chart.

#include <string_view>
#include <vector>

#include "engine/records/progress_chart_data.h"

namespace billora {

// Files that cannot be read are left out.
std::vector<ProgressPoint> StudentProgress(std::string_view folder,
                                           std::string_view monogram,
                                           CalendarDay today);

}  // namespace billora
