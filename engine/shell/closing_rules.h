#pragma once
// What closing the main window decides before it lets go: whether a timed
// online work is being abandoned (and marked), and which temporary files of
// an online text are removed so that nothing of it stays on a shared
// computer.

#include <string>
#include <string_view>
#include <vector>

namespace billora {

// The irregularity mark of a work closed while it was being written.
inline constexpr char kClosedWhileWritingMark = 'B';

struct WritingState {
  bool evaluation_view = false;  // status panel 2 is "Javítás"
  bool timing_running = false;   // TimingRunning
  bool etalon_chosen = false;    // EtalonChosen
  bool online_text = false;      // the text came from the download
  bool editor_has_text = false;
  bool idle_end_mode = false;  // the idle end of a downloaded text is on
};

// A timed online work is open and not yet evaluated.
bool ClosesWhileWriting(const WritingState& state);

struct OnlineTemporaries {
  std::string_view user_work_folder;   // UserWorkFolder (ends with "/")
  std::string_view monogram;           // Monogram
  int evaluation_copy_count = 0;       // EvaluationCopyCount
  std::string_view daily_file;         // DailyFile
  std::string_view shared_daily_file;  // SharedDailyFile
  std::string_view work_file;          // WorkFile
  std::string_view temp_folder;        // TempFolder (ends with "/")
  std::string_view work_text_file;     // WorkTextFile
};

// The files an online text leaves behind, in the order they are removed:
// the numbered evaluation copy in the working folder, the daily file and
// its shared copy, the numbered copy beside the shared daily file, the work
// file with its ".dat" and ".dt" companions, "Temp.bak" and the work's text
// file. Empty paths are left out.
std::vector<std::string> OnlineTemporaryFiles(const OnlineTemporaries& files);

}  // namespace billora
