/*
 * Window-free decisions of the evaluation command: a gate that chooses between running and its
 * refusals, flag rules for availability and saving, and small texts. Paths are compared only as
 * strings, after backslashes become slashes and the path is lexically normalised.
 */
#include "engine/measures/evaluation_rules.h"

#include <algorithm>
#include <filesystem>

#include "engine/measures/evaluation_messages.h"

namespace billora {
namespace {

std::size_t LastSeparator(std::string_view path) {
  return path.find_last_of("/\\");
}

std::string Normalised(std::string_view path) {
  std::string slashes(path);
  std::replace(slashes.begin(), slashes.end(), '\\', '/');
  // There is no filesystem access: a\.\b and a/b both become a/b, while links and letter case stay
  // as written.
  return std::filesystem::path(slashes).lexically_normal().generic_string();
}

}  // namespace

// The timed-writing check comes first, so a disabled command during a timed writing gives its own
// refusal rather than kNotReady.
EvaluationGate CheckEvaluationGate(const EvaluationGateInput& input) {
  if (input.timed_writing && !input.command_enabled) {
    return EvaluationGate::kTimedWritingTooEarly;
  }
  if (!input.etalon_chosen || !input.command_enabled) {
    return EvaluationGate::kNotReady;
  }
  // An empty work path never counts as the etalon.
  if (input.stored_work && !input.teacher_mode && !input.work_path.empty() &&
      SamePath(input.work_path, input.etalon_path)) {
    return EvaluationGate::kSameFile;
  }
  return EvaluationGate::kEvaluate;
}

std::string TooEarlyRefusalText(std::size_t editor_text_length) {
  // The limit is inclusive: 30 characters give the access message, and 29 give the keystroke one.
  return editor_text_length >= kKeptWorkMinLength ? kNoAccessMessage
                                                  : kTooFewKeystrokesMessage;
}

bool StaysAvailableAfterEvaluation(bool stored_work, bool teacher_mode) {
  return stored_work || teacher_mode;
}

bool FinishesWork(bool stored_work, bool modified) {
  return !stored_work || modified;
}

int HeaderLineCount(const EvaluationHeader& header) {
  switch (header.form) {
    case HeaderForm::kHeaderLines:
      return static_cast<int>(header.header_lines.size());
    case HeaderForm::kTitleLine:
      return 1;
    case HeaderForm::kNone:
      break;
  }
  return -1;
}

// StoredWorkStatus(250, 3, 0) gives "   250 - 3 - 0".
std::string StoredWorkStatus(int keystrokes, int errors, int net_keystrokes) {
  return "   " + std::to_string(keystrokes) + " - " + std::to_string(errors) +
         " - " + std::to_string(net_keystrokes);
}

std::string FileNameOf(std::string_view path) {
  const std::size_t at = LastSeparator(path);
  // A path without a separator is returned whole; one ending in a separator gives an empty name.
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

bool SamePath(std::string_view a, std::string_view b) {
  return Normalised(a) == Normalised(b);
}

}  // namespace billora
