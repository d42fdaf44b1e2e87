#pragma once
// What the evaluation command needs beyond the program state: the folders
// and the student that start-up and the student choice set, the header
// lines of a downloaded text, and the calls into parts that live elsewhere
// (sounds, stopwatch, etalon window, document commands, task series,
// upload). An empty hook does nothing, so the command works before those
// parts are wired to it.

#include <QDateTime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/measures/scoring.h"
#include "engine/shell/storage_layout.h"
#include "engine/shell/styled_document.h"

namespace billora {

struct StoredWorkAnalysis;

struct Evaluation;
class MinuteChartForm;

struct EvaluationEnvironment {
  // WorkFile, UserWorkFolder, StudentFolder, DailyFile, SharedDailyFile and
  // the work dialog's folder (DefaultFolder). An empty WorkFile leaves the
  // work unsaved; an empty DailyFile leaves the day's file alone.
  StorageLayout layout;
  StudentIdentity identity;  // Monogram
  // FejlecMemo: the header lines of a downloaded text; the evaluation adds
  // the end time to them.
  std::vector<std::string> header_form;
  std::string downloaded_at;  // the download time of a copy text
  CopyTextLanguage language = CopyTextLanguage::kHungarian;  // of that text
  // The work code names the machine and the user a work was typed on.
  std::string computer_name;
  std::string user_name;
  std::string program_font = kProgramFont;
  int short_task_repeats = 3;  // ShortTaskRepeats of the setup file
};

struct EvaluationHooks {
  std::function<void()> play_warning_sound;
  std::function<void()> hide_etalon_window;

  // The stopwatch: a timed writing's minute records and preset length, the
  // records used up, the resting face (start time cleared) and the
  // measuring face with its settings locked.
  std::function<std::vector<MinuteRecord>()> minute_records;
  std::function<void()> clear_minute_records;
  std::function<double()> time_limit_days;
  std::function<void()> stopwatch_resting;
  std::function<void()> stopwatch_measuring;

  // Document commands: closing the document after a refused timed writing,
  // the new-document reset before the evaluation is shown, the title rule,
  // and WorkFile renamed once the fresh work is evaluated.
  std::function<void()> close_document;
  std::function<void()> new_document_reset;
  std::function<void(const std::string& path)> show_document_title;
  std::function<void(const std::string& path)> work_file_renamed;

  // Yes to "Kilépés a programból". Without a hook the application quits.
  std::function<void()> exit_program;

  // A running task series takes over after the daily file: its record and
  // its dialog. False when the dialog ended the run (daily summary or
  // cancel), so nothing after it happens.
  std::function<bool(const Evaluation& evaluation)> task_series;
  // The online steps at the end of every evaluation: the question whether
  // to upload a practice, the upload of a downloaded text and the clean-up
  // of its temporary files.
  std::function<void(const Evaluation& evaluation)> online_steps;
  // Outside a competition the next copy-text download opens.
  std::function<void()> start_download;

  // The stored work last chosen, as its screen lines were read when it was
  // chosen (a word-processor work); nothing before any choice.
  std::function<const std::optional<StoredWorkAnalysis>&()> chosen_work;

  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

  // The chart of a timed writing's minutes; tests look at it unshown.
  std::function<int(MinuteChartForm&)> run_minute_chart;

  // Every hook by name, for the check that the window fills them all.
  template <typename Visit>
  void ForEachHook(Visit&& visit) {
    visit("play_warning_sound", play_warning_sound);
    visit("hide_etalon_window", hide_etalon_window);
    visit("minute_records", minute_records);
    visit("clear_minute_records", clear_minute_records);
    visit("time_limit_days", time_limit_days);
    visit("stopwatch_resting", stopwatch_resting);
    visit("stopwatch_measuring", stopwatch_measuring);
    visit("close_document", close_document);
    visit("new_document_reset", new_document_reset);
    visit("show_document_title", show_document_title);
    visit("work_file_renamed", work_file_renamed);
    visit("exit_program", exit_program);
    visit("task_series", task_series);
    visit("online_steps", online_steps);
    visit("start_download", start_download);
    visit("chosen_work", chosen_work);
    visit("now", now);
    visit("run_minute_chart", run_minute_chart);
  }
};

}  // namespace billora
