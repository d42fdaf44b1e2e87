#pragma once
// Which keys and fingers a work's errors fall on. Every character fault the
// comparison found is charged to keys of the Hungarian keyboard, and the
// etalon text the work was typed over tells how many presses each key was
// asked for, so a key is judged by its errors per thousand presses rather
// than blamed for being frequent. A whole skipped or extra line is a line
// fault of its own, not a fault of every key on it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures/evaluation_state.h"
#include "engine/typing/keyboard_map.h"

namespace billora {

struct KeyTally {
  int presses = 0;  // presses the etalon text typed over asked for
  int errors = 0;   // faults charged to the key (or finger)
  // Struck where another key belonged: not the key's own fault, but where
  // the wrong presses went.
  int struck_instead = 0;
};

struct KeyErrorMap {
  std::array<KeyTally, kKeyboardButtonCount> keys{};
  std::array<KeyTally, kFingerCount> fingers{};  // by Finger
  int missing_lines = 0;
  int extra_lines = 0;
  // Faults whose character the layout does not have (a typographic dash or
  // quote, say): no key to charge.
  int unmapped_faults = 0;
};

// Charges the faults of one evaluation's compared rows (the half-typed last
// word of a work that stopped early left out, as the error count leaves it
// out):
// - a wrong character to the key that belonged there, and the key struck
//   instead to its `struck_instead`; when only the modifier went wrong (a
//   small letter for a capital) to the Shift or AltGr key alone;
// - a left-out character to its key, an extra one to the key struck;
// - a capital or an AltGr character to its key and to its modifier key, the
//   Shift of the other hand (as presses too);
// - a forgotten Enter of an enter-use work to the Enter key.
// Fingers add up the keys they strike.
KeyErrorMap MapKeyErrors(const EvaluationTables& tables);

// Another work's figures added, for a period's map.
void AddKeyErrors(KeyErrorMap& into, const KeyErrorMap& more);

// Errors per thousand presses; a key with errors but never asked for counts
// as asked once.
double ErrorsPerMille(const KeyTally& tally);

// Up to `count` keys with errors, the highest rate first (then the more
// errors, then the keyboard's order).
std::vector<int> WeakestKeys(const KeyErrorMap& map, int count);

// Names for lists and for the batch output (CP1250): a key's caption ("É"
// for the key drawn as a picture, "szóköz", "bal Shift" and the like), a
// finger's Hungarian name, and a finger's fixed identifier.
std::string KeyName(int button);
std::string_view FingerName(Finger finger);
std::string_view FingerId(Finger finger);

}  // namespace billora
