/*
 * Builds what the end of an online evaluation needs: whether to ask about a practice upload, the
 * notice after an upload, and the list of leftover paths to remove. That list is the shared
 * temporary-file list, plus the work's two companion files.
 */
#include "engine/online/online_evaluation_end.h"

#include "engine/shell/closing_rules.h"
#include "engine/shell/storage_layout.h"

namespace billora {

// Either default name means no name was given, so no question is asked.
bool AsksPracticeUpload(std::string_view student_name) {
  return student_name != kDefaultStudentName &&
         student_name != kDefaultTitleName;
}

std::string UploadDoneNotice(bool competition, int seconds) {
  // The seconds are shown as a plain integer, e.g. 42 gives "42 s". This is placed into whichever
  // of the two fixed texts `competition` selects.
  const std::string time = std::to_string(seconds) + " s";
  if (competition) {
    return "\r\nA versenymunka f\xE1jlja, a sz\xE1m\xEDt\xF3g\xE9p szerint, "
           "fel lett t\xF6ltve.\r\n\r\nEzt c\xE9lszer\xFB a PELIKOR online "
           "eredm\xE9nyjegyz\xE9kben ellen\xF5rizni..\r\n\r\nA teljes "
           "felt\xF6lt\xE9s ennyi ideig tartott: " +
           time +
           "\r\n\r\nAz eredm\xE9nyjegyz\xE9k 2-4 perc m\xFAlva fog "
           "friss\xFClni.\r\nA programmot NEM kell bez\xE1rni, automatikusan "
           "le fog \xE1llni!\r\n";
  }
  return "\r\nA munka f\xE1jlja, a sz\xE1m\xEDt\xF3g\xE9p szerint, fel lett "
         "t\xF6ltve.\r\n\r\nEzt c\xE9lszer\xFB a gyakorl\xF3 online "
         "eredm\xE9nyjegyz\xE9kben ellen\xF5rizni.\r\n\r\nA teljes "
         "felt\xF6lt\xE9s ennyi ideig tartott: " +
         time +
         "\r\n\r\nAz eredm\xE9nyjegyz\xE9k 2-4 perc m\xFAlva fog "
         "friss\xFClni.";
}

std::vector<std::string> OnlineEvaluationLeftovers(
    const OnlineLeftovers& files) {
  // Only these fields feed OnlineTemporaryFiles; work_file is handled separately below.
  OnlineTemporaries temporaries;
  temporaries.user_work_folder = files.user_work_folder;
  temporaries.monogram = files.monogram;
  temporaries.evaluation_copy_count = files.evaluation_copy_count;
  temporaries.daily_file = files.daily_file;
  temporaries.shared_daily_file = files.shared_daily_file;
  std::vector<std::string> paths = OnlineTemporaryFiles(temporaries);
  // Without a work file only the temporaries are listed; otherwise its ".dat" and ".dt" companions
  // follow them.
  if (!files.work_file.empty()) {
    paths.push_back(WorkCompanion(files.work_file, kWorkDatExtension));
    paths.push_back(WorkCompanion(files.work_file, kWorkDtExtension));
  }
  return paths;
}

}  // namespace billora
