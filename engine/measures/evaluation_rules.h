#pragma once
// The evaluation command's decisions that need no window: whether it may run
// and which refusal it gives, whether it stays available afterwards, which
// works are saved before they are compared, and the small texts it shows.
// Texts and paths are CP1250.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/records/work_header.h"

namespace billora {

// Status panel 2 while the saved work is read back before the comparison.
inline constexpr char kReloadedWorkMode[] = "RTF";
// A timed writing holds a work worth keeping from this length on.
inline constexpr std::size_t kKeptWorkMinLength = 30;

struct EvaluationGateInput {
  bool timed_writing = false;    // TimedArmed: a timed writing is under way
  bool command_enabled = true;   // JavtsMenuItem
  bool etalon_chosen = false;    // EtalonChosen
  bool stored_work = false;      // StoredWorkLoaded
  bool teacher_mode = false;     // TeacherMode
  std::string_view work_path;    // LastWorkPath
  std::string_view etalon_path;  // LastEtalonPath
};

enum class EvaluationGate {
  kEvaluate,
  // The clock ended a timed writing before the command became available.
  kTimedWritingTooEarly,
  kNotReady,  // no etalon, or the command is off
  kSameFile,  // a stored work that is the etalon file itself
};

EvaluationGate CheckEvaluationGate(const EvaluationGateInput& input);

// The error box of a timed writing ended too early: with 30 characters or
// more the student may lose real work, with fewer it was hardly begun.
std::string TooEarlyRefusalText(std::size_t editor_text_length);

// The command is used up by a fresh work; a teacher and a stored work may
// evaluate again.
bool StaysAvailableAfterEvaluation(bool stored_work, bool teacher_mode);

// A fresh work, and a stored work changed in the editor, get their header
// and are saved before the comparison; an unchanged stored work is compared
// as it is.
bool FinishesWork(bool stored_work, bool modified);

// Lines of the header put in before the typed text; -1 (unknown) when none
// was written, as the text may still begin with an older one.
int HeaderLineCount(const EvaluationHeader& header);

// "   " + keystrokes + " - " + errors + " - " + net keystrokes.
std::string StoredWorkStatus(int keystrokes, int errors, int net_keystrokes);

// The part after the last "/" or "\".
std::string FileNameOf(std::string_view path);

// Two spellings of one path ("a/./b" and "a/b", "\" and "/").
bool SamePath(std::string_view a, std::string_view b);

}  // namespace billora
