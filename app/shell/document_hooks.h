#pragma once
// What the document commands need from the rest of the window beyond the
// program state: the paths and choices other parts set (start-up, storage,
// downloads), and the calls into parts that live elsewhere (key sound,
// stopwatch, etalon window, evaluation, word processor, clipboard). An
// empty hook does nothing, so the commands work before those parts exist.

#include <QSize>
#include <functional>
#include <string>

namespace billora {

struct DocumentEnvironment {
  // Paths (CP1250 path texts, folders ending with "/"), set by start-up.
  std::string work_file;          // WorkFile
  std::string work_text_file;     // WorkTextFile
  std::string temp_folder;        // TempFolder
  std::string user_work_folder;   // UserWorkFolder
  std::string daily_file;         // DailyFile
  std::string shared_daily_file;  // SharedDailyFile
  std::string monogram;           // Monogram

  std::string practice_text_title;  // PracticeTextTitle (download)
  std::string last_chosen_file;     // LastChosenFile (work/etalon choice)
  bool idle_end_mode = false;       // idle end of a downloaded text

  std::string editor_font_name = "Courier New";  // EditorFontName
  int editor_font_size = 12;                     // EditorFontSize
  // RightIndentBase in points. The typing area wraps at a fixed column
  // here, which is what the calibrated indent achieves on a rich-edit
  // control, so no indent is added on top of it.
  int right_indent_base = 0;

  QSize remembered_size;  // RememberedSize; taken when first shown
};

struct DocumentHooks {
  std::function<void()> play_key_sound;  // PlayKeySound
  // The modified mark in panel 1, and the correction switch that follows it.
  std::function<void(bool modified)> show_modified;
  // The live spelling check's marks of the document that goes.
  std::function<void()> clear_spelling_marks;
  // An evaluation document opened from its file keeps its rows whole.
  std::function<void()> keep_evaluation_rows_whole;
  // The etalon window's following position and highlight, the unfinished
  // word of the scoring: what a new document resets beyond the program
  // state and the spelling marks.
  std::function<void()> reset_typing;
  // DurationStart cleared and StopperAlapKep.
  std::function<void()> reset_stopwatch;
  // A selection of more than 3 characters in the evaluation view, with an
  // etalon chosen: the etalon window shows the lines that belong to it.
  std::function<void()> show_etalon_at_selection;
  // The word processor converts `source` into the RTF file `target`; true
  // when it reported success.
  std::function<bool(const std::string& source, const std::string& target)>
      convert_to_rtf;
  // The message for a conversion that failed; without it the general one.
  std::function<std::string()> conversion_failure_text;
  // The evaluation of a competition work that is being closed.
  std::function<void()> start_evaluation;
  // Timer1 and Timer2 off.
  std::function<void()> stop_timers;
  std::function<void()> release_clipboard;
  // FormClose: the school and member lists.
  std::function<void()> release_lists;
  std::function<void()> quit_application;
  // Pause(ms): waits while the window keeps handling its events.
  std::function<void(int)> pause;

  // Every hook by name, for the check that the window fills them all.
  template <typename Visit>
  void ForEachHook(Visit&& visit) {
    visit("play_key_sound", play_key_sound);
    visit("show_modified", show_modified);
    visit("clear_spelling_marks", clear_spelling_marks);
    visit("keep_evaluation_rows_whole", keep_evaluation_rows_whole);
    visit("reset_typing", reset_typing);
    visit("reset_stopwatch", reset_stopwatch);
    visit("show_etalon_at_selection", show_etalon_at_selection);
    visit("convert_to_rtf", convert_to_rtf);
    visit("conversion_failure_text", conversion_failure_text);
    visit("start_evaluation", start_evaluation);
    visit("stop_timers", stop_timers);
    visit("release_clipboard", release_clipboard);
    visit("release_lists", release_lists);
    visit("quit_application", quit_application);
    visit("pause", pause);
  }
};

// Pause as the desktop program does it: an event loop for `ms` milliseconds.
void PauseWithEvents(int ms);

}  // namespace billora
