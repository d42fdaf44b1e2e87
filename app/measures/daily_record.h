#pragma once
// The evaluation document appended to the student's file of the day:
// saved, marked, copied to the student folder, and shown again in the
// hidden daily editor (EditorP). A failed write is reported and the
// evaluation goes on.

#include "engine/records/evaluation_files.h"

namespace billora {

class WindowContext;
struct EvaluationEnvironment;

// Positions of this evaluation in the day's document (DailyStart and
// DailyEnd); both 0 when no daily file is kept.
DailyAppend RecordDailyEvaluation(WindowContext& form,
                                  const EvaluationEnvironment& environment,
                                  const StyledDocument& evaluation);

}  // namespace billora
