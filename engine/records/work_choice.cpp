/*
 * Picks how a chosen file is loaded, and widens the display by one column for Enter-typed works.
 */
#include "engine/records/work_choice.h"

namespace billora {

WorkRoute ChooseWorkRoute(bool is_rtf, bool file_pick_mode) {
  return is_rtf && !file_pick_mode ? WorkRoute::kDirect
                                   : WorkRoute::kWordProcessor;
}

int WorkDisplayColumns(const StoredWorkAnalysis& work, int typing_width) {
  return work.enter_use ? typing_width + 1 : typing_width;
}

}  // namespace billora
