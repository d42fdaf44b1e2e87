/*
 * Appends an evaluation to the day's file and reloads the hidden daily editor from that file. The
 * paths come from the environment's storage layout, and every warning goes through the form's
 * prompter.
 */
#include "app/measures/daily_record.h"

#include <QAction>
#include <QTextEdit>

#include "app/measures/evaluation_environment.h"
#include "app/shell/prompter.h"
#include "app/shell/rich_text_bridge.h"
#include "app/shell/window_context.h"
#include "engine/shell/storage_paths.h"

namespace billora {

DailyAppend RecordDailyEvaluation(WindowContext& form,
                                  const EvaluationEnvironment& environment,
                                  const StyledDocument& evaluation) {
  const StorageLayout& layout = environment.layout;
  // Without a daily file nothing is written, and the hidden editor and the daily-work action stay
  // as they were.
  if (layout.daily_file.empty()) return {};
  const std::string shared = layout.shared_daily_file;
  DailyAppend append = AppendToDailyFile(
      evaluation, NativePath(layout.daily_file),
      shared.empty() ? std::filesystem::path() : NativePath(shared),
      layout.student_folder);
  // A failed save does not reload the editor or enable "MaiMunka". The result is still returned,
  // so the caller takes whatever positions it holds.
  if (!append.saved.ok()) {
    form.prompter().Warn(SharedCopyWarning(layout.user_work_folder));
    return append;
  }
  LoadRtfFile(layout.daily_file, *form.EditorP()->document());
  if (QAction* item = form.ActionNamed(QStringLiteral("MaiMunka")))
    item->setEnabled(true);
  // A failed copy to the shared file is only warned about, after the reload. The append itself
  // counts as done.
  if (!append.shared_copy) form.prompter().Warn(append.shared_copy.error());
  return append;
}

}  // namespace billora
