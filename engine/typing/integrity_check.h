#pragma once
// The guard against changing text that was already typed with the
// correction keys locked: after each accepted keystroke the editor's text is
// kept as a snapshot, and before the next one the text must still follow
// from it. Texts are CP1250 with CR LF line ends.

#include <string>
#include <string_view>

namespace billora {

// Whether `text` (the editor before the new character goes in) still follows
// from `snapshot`, by the first of these that holds:
//   A  the text less its last character is the snapshot (a keystroke went in
//      before its key-up renewed the snapshot);
//   B  the text ends in CR and one more character, and the rest is the
//      snapshot (an Enter went in);
//   C  exactly the snapshot's first length − 1 characters agree with the text;
//   D  both, cut back over at most a few trailing printable characters, agree.
bool FollowsSnapshot(std::string_view text, std::string_view snapshot);

enum class IntegrityAction {
  kSkip,     // the text is too long: no check and no new snapshot
  kAccept,   // take a new snapshot
  kRestore,  // "Hamis": put the snapshot back, then take a new snapshot
};

// The check made at every key press while the correction keys are locked.
// Teacher mode is never restored and has no length limit; a text shorter
// than six characters, an empty or invalid snapshot are accepted.
IntegrityAction CheckTypedText(std::string_view text, std::string_view snapshot,
                               bool snapshot_valid, bool teacher_mode);

// The text an editor holds after it has been cleared and refilled from a
// snapshot line by line: every CR ends a line, other characters below 32
// are dropped. A last line without CR is kept when it is not empty; lines
// are joined with CR LF, and a snapshot ending in a line break still ends
// in one.
std::string RestoredText(std::string_view snapshot);

// The keystroke-count command's lighter test: the text, or the text less
// its last character, is the snapshot.
bool SnapshotStillHolds(std::string_view text, std::string_view snapshot);

}  // namespace billora
