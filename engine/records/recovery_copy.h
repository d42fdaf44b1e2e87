#pragma once
// The recovery copy of a work in progress: the typing area's document as
// RTF in the temporary folder, rewritten every few seconds while a student
// types, so that a crash, a power cut or a killed program loses at most
// those seconds. A companion line tells what kind of work it was. Both
// files are replaced through a temporary file and a rename: a reader finds
// the previous copy or the new one, never a half-written one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/durable_file.h"

namespace billora {

inline constexpr char kRecoveryFileName[] = "Billora_folyamatban.RTF";
inline constexpr char kRecoveryInfoExtension[] = ".dat";

// What a work needs to be finished after a crash, besides its text: who
// wrote it, what it is copied from, how it is written and how long it has
// been written.
// A downloaded text's writing: what names the text, its download and its
// writer to the evaluation and the upload (CP1250).
struct RecoveredOnlineText {
  std::string text_path;  // the downloaded text kept as a file
  char text_letter = 'f';
  int text_number = 0;
  int language = 0;  // TextLanguage
  std::string category_code;
  std::string sender_address;
  std::string writer_name;  // StudentName: the name on the user-data form
  std::string work_code;
  std::string upload_id;
  std::string download_time_text;
  std::string time_digits;
  int download_milliseconds = 0;
  std::string practice_title;
  friend bool operator==(const RecoveredOnlineText&,
                         const RecoveredOnlineText&) = default;
};

struct RecoveryInfo {
  bool competition = false;  // a competition work is not offered back
  std::string saved_at;      // when the copy was written, CP1250
  // The student (CP1250); empty in a copy of an older kind.
  std::string student_name;
  std::string student_class;
  std::string monogram;
  std::string title;  // TitleName, the header's first line
  // FejlecMemo: the header lines of a downloaded text.
  std::vector<std::string> header_lines;
  std::string etalon_path;       // empty: no etalon was chosen
  bool timed = false;            // TimedArmed
  bool correction_keys = false;  // CorrectionKeysOn
  bool online_text = false;      // OnlineText
  bool task_series = false;      // TaskSeriesMode
  int kept_lines = 0;            // KeptLines
  long long elapsed_ms = 0;      // ElapsedMs: the writing time so far
  int time_limit_minutes = 0;    // the stopwatch's length; 0: not known
  double left_margin_cm = 2.5;   // the page margins the work is typed at
  double right_margin_cm = 2.0;
  // The live counters (CurrentKeystrokes, CorrectionCount); a negative
  // count: not kept (an older copy), taken from the text.
  int keystrokes = -1;
  int corrections = 0;
  RecoveredOnlineText online;  // with `online_text`
  friend bool operator==(const RecoveryInfo&, const RecoveryInfo&) = default;
};

struct RecoveredWork {
  std::string rtf;
  RecoveryInfo info;
};

// `folder` + the recovery file's name; empty without a folder. Each
// student's copy lives in that student's own working folder.
std::string RecoveryFilePath(std::string_view folder);

// The name a student's copy takes in a folder that holds another student's
// copy (a shared folder, when the students' folders cannot be made).
std::string OwnRecoveryFilePath(std::string_view folder,
                                std::string_view monogram);

// The copy was written by this student (a copy that names nobody belongs to
// whoever finds it).
bool WrittenBy(const RecoveryInfo& info, std::string_view student_name,
               std::string_view student_class);

// The companion's text and back. Lines after the kind and the time are
// "name=value"; unknown names are passed over.
std::string RecoveryInfoText(const RecoveryInfo& info);
RecoveryInfo ParseRecoveryInfo(std::string_view text);

Expected<void> WriteRecoveryCopy(const std::filesystem::path& path,
                                 std::string_view rtf,
                                 const RecoveryInfo& info);

// Nullopt when there is no copy or it is not an RTF document.
std::optional<RecoveredWork> ReadRecoveryCopy(
    const std::filesystem::path& path);

// Removes the copy and its companion; missing files are fine.
void DeleteRecoveryCopy(const std::filesystem::path& path);

// Brings a copy left at `from` (where earlier builds kept it) to `to` when
// `to` holds none: written there first, removed from `from` only once it is
// there, so a failure leaves it where it was. True when it was brought.
bool AdoptRecoveryCopy(const std::filesystem::path& from,
                       const std::filesystem::path& to);

}  // namespace billora
