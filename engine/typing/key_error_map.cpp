/*
 * Turns one evaluation's tables into per-key and per-finger tallies. MapKeyErrors first counts the
 * presses that each plain or compared row's etalon text asks for. It then passes each eligible
 * character fault to Charger, and finally folds every key's tally into the tally of the finger
 * StrikingFinger gives that key. Charger holds a reference to the map being built and writes only
 * into its keys array and unmapped_faults, so the finger totals are exact only because they are
 * summed after every key tally is final. AddKeyErrors, ErrorsPerMille and WeakestKeys combine and
 * rank finished maps, and KeyName, FingerName and FingerId give text for them.
 */
#include "engine/typing/key_error_map.h"

#include <algorithm>
#include <optional>

namespace billora {
namespace {

// Writes straight into the map it was constructed with, so it must not outlive that map. Presses
// records what was asked for and Fault records what went wrong.
class Charger {
 public:
  explicit Charger(KeyErrorMap& map) : map_(map) {}

  // A character without a layout key adds no press; a fault on such a character lands in
  // unmapped_faults instead. A stroke with a modifier counts a press on its own key and on the
  // modifier key as well.
  void Presses(unsigned char c) {
    const std::optional<KeyStroke> stroke = LayoutKeyStrokeFor(c);
    if (!stroke) return;
    ++map_.keys[stroke->button].presses;
    if (const auto modifier = ModifierButtonFor(*stroke)) {
      ++map_.keys[*modifier].presses;
    }
  }

  // A zero character means none: zero expected with a typed character is an extra stroke, and zero
  // typed is a left-out one. If either present character is missing from the layout, the whole
  // fault is unmapped and no key is charged, even when the other character has a key. Both zero
  // charges nothing.
  void Fault(unsigned char expected, unsigned char typed) {
    const std::optional<KeyStroke> want =
        expected ? LayoutKeyStrokeFor(expected) : std::nullopt;
    const std::optional<KeyStroke> got =
        typed ? LayoutKeyStrokeFor(typed) : std::nullopt;
    if ((expected && !want) || (typed && !got)) {
      ++map_.unmapped_faults;
      return;
    }
    if (want && got) return Wrong(*want, *got);
    if (want) return WholeStroke(*want);
    if (got) WholeStroke(*got);
  }

 private:
  // Takes an optional so that ModifierButtonFor's result can be passed in directly; none charges
  // nothing.
  void Error(std::optional<int> button) {
    if (button) ++map_.keys[*button].errors;
  }

  // A key and its modifier both missed, or both struck for nothing.
  void WholeStroke(const KeyStroke& stroke) {
    Error(stroke.button);
    Error(ModifierButtonFor(stroke));
  }

  // Example: expected 'a', typed 'S'. The buttons differ, so 'a' gets an error and the S key gets
  // struck_instead. The modifiers differ too, with none wanted, so the Shift struck gets an error
  // of its own. Expected 'A', typed 'a' skips the button branch and charges only the wanted Shift.
  void Wrong(const KeyStroke& want, const KeyStroke& got) {
    if (want.button != got.button) {
      Error(want.button);
      ++map_.keys[got.button].struck_instead;
    }
    // Two Shift strokes on different buttons stop here, even when the Shift keys belong to
    // different hands.
    if (want.modifier == got.modifier) return;
    const std::optional<int> wanted_modifier = ModifierButtonFor(want);
    const std::optional<int> struck_modifier = ModifierButtonFor(got);
    Error(wanted_modifier);
    if (struck_modifier) {
      // Shift for AltGr is one wrong modifier; a modifier where none was
      // asked for is a fault of its own.
      if (wanted_modifier) {
        ++map_.keys[*struck_modifier].struck_instead;
      } else {
        Error(struck_modifier);
      }
    }
  }

  KeyErrorMap& map_;
};

// A zero unfinished_word_row means there is no half-typed word; otherwise, faults on that row from
// that column onward are excluded.
bool InUnfinishedWord(const EvaluationTables& t, const CharFault& fault) {
  return t.unfinished_word_row != 0 && fault.row == t.unfinished_word_row &&
         fault.column >= t.unfinished_word_column;
}

void AddTally(KeyTally& into, const KeyTally& more) {
  into.presses += more.presses;
  into.errors += more.errors;
  into.struck_instead += more.struck_instead;
}

}  // namespace

// Rows are read from 1, or from work_text_start when that is later, up to row_count, capped at
// kMaxLines. Rows whose kind is none of the cases below add nothing.
KeyErrorMap MapKeyErrors(const EvaluationTables& t) {
  KeyErrorMap map;
  Charger charger(map);
  const int last_row = std::min(t.row_count, kMaxLines);
  for (int r = std::max(t.work_text_start, 1); r <= last_row; ++r) {
    // Plain rows count presses even though only compared rows have their faults charged below.
    // Missing and extra rows are tallied as whole lines and add no presses.
    switch (t.line_kinds[r]) {
      case kRowPlain:
      case kRowCompared:
        for (const char c : t.row_etalon_typed[r]) {
          charger.Presses(static_cast<unsigned char>(c));
        }
        break;
      case kRowMissing:
      case kRowSecondMissing:
        ++map.missing_lines;
        break;
      case kRowExtra:
      case kRowSecondExtra:
        ++map.extra_lines;
        break;
      default:
        break;
    }
  }
  // Uses the same row range as the press loop, so a fault is charged only on a row whose presses
  // were counted.
  for (const CharFault& fault : t.char_faults) {
    if (fault.row < 1 || fault.row > last_row ||
        t.line_kinds[fault.row] != kRowCompared || InUnfinishedWord(t, fault)) {
      continue;
    }
    charger.Fault(fault.expected, fault.typed);
  }
  // Runs after all faults are charged, so each finger total includes every key. A button whose
  // finger is kNone adds to fingers[0].
  for (int button = 0; button < kKeyboardButtonCount; ++button) {
    AddTally(map.fingers[static_cast<int>(StrikingFinger(button))],
             map.keys[button]);
  }
  return map;
}

// Finger tallies are added directly rather than recomputed from the keys; this gives the same
// result as long as both maps came from MapKeyErrors.
void AddKeyErrors(KeyErrorMap& into, const KeyErrorMap& more) {
  for (int k = 0; k < kKeyboardButtonCount; ++k)
    AddTally(into.keys[k], more.keys[k]);
  for (int f = 0; f < kFingerCount; ++f)
    AddTally(into.fingers[f], more.fingers[f]);
  into.missing_lines += more.missing_lines;
  into.extra_lines += more.extra_lines;
  into.unmapped_faults += more.unmapped_faults;
}

// Example: 3 errors over 1500 presses give 2.0, while 2 errors with 0 presses give 2000, as
// presses count as at least 1. No errors give 0 regardless of presses.
double ErrorsPerMille(const KeyTally& tally) {
  if (tally.errors == 0) return 0;
  return 1000.0 * tally.errors / std::max(tally.presses, 1);
}

// Keys without errors never appear, so the result can be shorter than count; a count of zero or
// less gives an empty list.
std::vector<int> WeakestKeys(const KeyErrorMap& map, int count) {
  std::vector<int> keys;
  for (int k = 0; k < kKeyboardButtonCount; ++k) {
    if (map.keys[k].errors > 0) keys.push_back(k);
  }
  // Keys were gathered in index order, so the stable sort leaves ties in both rate and errors in
  // keyboard order.
  std::stable_sort(keys.begin(), keys.end(), [&](int a, int b) {
    const double rate_a = ErrorsPerMille(map.keys[a]);
    const double rate_b = ErrorsPerMille(map.keys[b]);
    if (rate_a != rate_b) return rate_a > rate_b;
    return map.keys[a].errors > map.keys[b].errors;
  });
  if (static_cast<int>(keys.size()) > count) keys.resize(std::max(count, 0));
  return keys;
}

// The named buttons are checked first; kEacuteButton has an empty caption in the key table, so it
// needs its own name here.
std::string KeyName(int button) {
  switch (button) {
    case kEacuteButton:
      return "\xC9";
    case kSpaceButton:
      return "sz\xF3k\xF6z";
    case kBackSpaceButton:
      return "Backspace";
    case kTabButton:
      return "Tab";
    case kLeftShiftButton:
      return "bal Shift";
    case kRightShiftButton:
      return "jobb Shift";
    case kLeftControlButton:
      return "bal Ctrl";
    case kRightControlButton:
      return "jobb Ctrl";
    case kAltGrButton:
      return "AltGr";
    default:
      break;
  }
  // Any other in-range button uses its table caption, and an out-of-range one gives an empty
  // string rather than throwing.
  if (button < 0 || button >= kKeyboardButtonCount) return "";
  return std::string(KeyboardKeyAt(button).caption);
}

// kNone, and any value outside the listed enumerators, falls through to an empty name.
std::string_view FingerName(Finger finger) {
  switch (finger) {
    case Finger::kLeftLittle:
      return "bal kisujj";
    case Finger::kLeftRing:
      return "bal gy\xFBr\xFBsujj";
    case Finger::kLeftMiddle:
      return "bal k\xF6z\xE9ps\xF5 ujj";
    case Finger::kLeftIndex:
      return "bal mutat\xF3ujj";
    case Finger::kRightIndex:
      return "jobb mutat\xF3ujj";
    case Finger::kRightMiddle:
      return "jobb k\xF6z\xE9ps\xF5 ujj";
    case Finger::kRightRing:
      return "jobb gy\xFBr\xFBsujj";
    case Finger::kRightLittle:
      return "jobb kisujj";
    case Finger::kThumb:
      return "h\xFCvelykujj";
    case Finger::kNone:
      break;
  }
  return "";
}

// Like FingerName, an empty identifier for kNone or any unlisted value.
std::string_view FingerId(Finger finger) {
  switch (finger) {
    case Finger::kLeftLittle:
      return "left_little";
    case Finger::kLeftRing:
      return "left_ring";
    case Finger::kLeftMiddle:
      return "left_middle";
    case Finger::kLeftIndex:
      return "left_index";
    case Finger::kRightIndex:
      return "right_index";
    case Finger::kRightMiddle:
      return "right_middle";
    case Finger::kRightRing:
      return "right_ring";
    case Finger::kRightLittle:
      return "right_little";
    case Finger::kThumb:
      return "thumb";
    case Finger::kNone:
      break;
  }
  return "";
}

}  // namespace billora
