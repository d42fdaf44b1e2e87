/*
 * Runs the snapshot checks the editor makes while the correction keys are locked. FollowsSnapshot
 * tries four ways the new text may continue the snapshot, and CheckTypedText chooses between
 * skipping, accepting and restoring. RestoredText rebuilds the text an editor holds after it is
 * refilled from the snapshot.
 */
#include "engine/typing/integrity_check.h"

#include <algorithm>
#include <cstddef>

#include "engine/typing/typing_rules.h"

namespace billora {
namespace {

constexpr std::ptrdiff_t kCutBackSteps = 4;
constexpr std::size_t kShortestChecked = 6;

bool IsPrintable(char c) { return static_cast<unsigned char>(c) >= 32; }

// Positions are 1-based here, as the rule counts them: from `position` step
// back while the character there is printable, at most `steps` times.
std::ptrdiff_t StepBack(std::string_view text, std::ptrdiff_t position,
                        std::ptrdiff_t steps) {
  // Stops at a nonprintable character or once the position leaves 1..size, so the result can reach
  // 0.
  for (std::ptrdiff_t done = 0;
       done < steps && position >= 1 &&
       position <= static_cast<std::ptrdiff_t>(text.size()) &&
       IsPrintable(text[position - 1]);
       ++done) {
    --position;
  }
  return position;
}

std::string_view FirstChars(std::string_view text, std::ptrdiff_t count) {
  return text.substr(0,
                     static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(
                         count, 0, static_cast<std::ptrdiff_t>(text.size()))));
}

}  // namespace

bool FollowsSnapshot(std::string_view text, std::string_view snapshot) {
  const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(text.size());
  const std::ptrdiff_t snapshot_length =
      static_cast<std::ptrdiff_t>(snapshot.size());
  // A
  if (length >= 1 && text.substr(0, length - 1) == snapshot) return true;
  // B
  if (length >= 2 && text[length - 2] == '\r' &&
      text.substr(0, length - 2) == snapshot) {
    return true;
  }
  // C
  std::ptrdiff_t agree = 0;
  while (agree < snapshot_length && agree < length &&
         text[agree] == snapshot[agree]) {
    ++agree;
  }
  // Exactly one character short of full agreement: snapshot "abcdef" and text "abcdeZ" agree on 5.
  if (snapshot_length >= 1 && agree == snapshot_length - 1) return true;
  // D
  const std::ptrdiff_t i = StepBack(text, length - 1, kCutBackSteps);
  std::ptrdiff_t j = snapshot_length - 1;
  // The snapshot is cut back only when its last position is within four of the text's end, by four
  // steps plus however much longer it is than the text.
  if (j >= length - kCutBackSteps) {
    j = StepBack(snapshot, j, snapshot_length - length + kCutBackSteps);
  }
  // FirstChars clamps its count, so a count of zero or less compares empty prefixes.
  return FirstChars(text, i - 1) == FirstChars(snapshot, j - 1);
}

IntegrityAction CheckTypedText(std::string_view text, std::string_view snapshot,
                               bool snapshot_valid, bool teacher_mode) {
  if (teacher_mode) return IntegrityAction::kAccept;
  // The limit counts the character about to go in; past it no check runs and no snapshot is taken.
  if (text.size() + 1 > kCheckedTextLimit) return IntegrityAction::kSkip;
  if (!snapshot.empty() && snapshot_valid && text.size() >= kShortestChecked &&
      !FollowsSnapshot(text, snapshot)) {
    return IntegrityAction::kRestore;
  }
  return IntegrityAction::kAccept;
}

std::string RestoredText(std::string_view snapshot) {
  std::string restored;
  restored.reserve(snapshot.size());
  std::string line;
  bool open_line = false;  // characters since the last CR
  for (char c : snapshot) {
    // An LF is below 32 and dropped, so each CR LF of the snapshot comes out as one CR LF.
    if (c == '\r') {
      restored += line;
      restored += "\r\n";
      line.clear();
      open_line = false;
    } else if (IsPrintable(c)) {
      line += c;
      open_line = true;
    }
  }
  if (open_line && !line.empty()) restored += line;
  return restored;
}

bool SnapshotStillHolds(std::string_view text, std::string_view snapshot) {
  if (text == snapshot) return true;
  // Equal texts, or a text with exactly one extra character at its end.
  return !text.empty() && text.substr(0, text.size() - 1) == snapshot;
}

}  // namespace billora
