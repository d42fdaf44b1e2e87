#pragma once
// A drill for a student's weakest keys: an etalon of real words taken from
// the station's own texts, drawn so that the characters of every weak key
// come up much more often than in ordinary text, in lines of the typing
// width. The draw is seeded, so one seed always gives one text. Texts are
// CP1250.
//
// What a key's characters are: a character key's are the characters it
// types on any layer (the "Ő" key's "ő" and "Ő"); a Shift's are the capitals
// it is held for (the left Shift's are those of the right hand), AltGr's the
// characters of its layer; the space bar's the spaces, Enter's the line
// ends. Words are letters only, so the digit row and the punctuation keys,
// AltGr in the main, and the control keys have no word to train them: the
// drill lists them as not covered rather than failing.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/display_lines.h"
#include "engine/typing/keyboard_map.h"

namespace billora {

// At most this many weak keys are trained at once (the error map's list).
inline constexpr int kDrillKeysMax = 10;
inline constexpr int kDefaultDrillKeystrokes = 600;
inline constexpr std::uint32_t kDefaultDrillSeed = 20261214;
// The aim the draw keeps to: each covered key's share of the drill's
// characters at least this many times its share of the pool's texts.
inline constexpr double kDrillShareFactor = 2.0;
// The space bar's aim is lower: a seventh of ordinary text is spaces, and
// even words of two letters give it only a third of a drill.
inline constexpr double kDrillSpaceFactor = 1.5;
// The aim is reached while the covered keys' shares of the pool's texts add
// up to at most this. Frequent keys together cannot all double (e, a, t and
// l alone are a quarter of a Hungarian text, and every word needs its
// space): the drill then still raises each of them, and lists those below
// the factor.
inline constexpr double kDrillFactorReach = 0.18;
// The space bar is trained with words of at most this many letters.
inline constexpr std::size_t kShortDrillWord = 3;
// The title every drill begins with; the pool leaves texts that begin with
// it out, so that earlier drills do not raise the shares of ordinary text.
inline constexpr char kDrillTitle[] = "Gyakorl\xF3 sz\xF6veg";

// Presses of each key in a text (see the top of the file) and the
// characters typed (a CR LF pair is one line end).
struct KeyPresses {
  std::array<int, kKeyboardButtonCount> keys{};
  int characters = 0;
};
KeyPresses CountKeyPresses(std::string_view text);
// keys[button] / characters; 0 for an empty text.
double KeyShare(const KeyPresses& presses, int button);

// The words of a text: its blank-separated tokens with the punctuation
// around them taken off, those made of letters alone (accented ones
// included), so that numbers ("1956-ban" too) and punctuation drop out.
std::vector<std::string> TextWords(std::string_view text);

struct DrillPool {
  std::vector<std::string> words;  // distinct, in the order first met
  KeyPresses ordinary;             // of all the texts the words came from
};
// Texts of `texts` that are task series (drill strings, not words) or drills
// made here are left out.
DrillPool MakeDrillPool(const std::vector<std::string>& texts);

struct DrillOptions {
  int width = kTypingWidth;  // longest body line
  int keystrokes = kDefaultDrillKeystrokes;
  std::uint32_t seed = kDefaultDrillSeed;
};

struct DrillKeyShare {
  int button = 0;
  double pool_share = 0;   // in the pool's texts
  double drill_share = 0;  // in the drill's body, line ends included
};

struct WeakKeyDrill {
  std::vector<int> covered;      // weak keys the drill trains, in given order
  std::vector<int> not_covered;  // weak keys no pool word holds
  // Covered keys whose share stayed below DrillFactorFor times the pool's.
  std::vector<int> below_factor;
  std::vector<DrillKeyShare> shares;  // of the covered keys
  std::vector<std::string> lines;     // the body; empty when nothing covered
  int keystrokes = 0;  // of the body, one for each Enter between lines
  // The etalon: title line naming the covered keys, an empty line, then the
  // body with the start mark before its first line; CR LF line ends. Empty when
  // the body is.
  std::string text;
};

// kDrillShareFactor, or kDrillSpaceFactor for the space bar.
double DrillFactorFor(int button);

// `weak_keys` are button indices, the first kDrillKeysMax distinct valid ones
// count. Enter among them takes the lines to a third of the width, so that
// they end three times as often; the space bar draws words of up to
// kShortDrillWord letters (without one it is not covered).
WeakKeyDrill MakeWeakKeyDrill(const std::vector<int>& weak_keys,
                              const DrillPool& pool,
                              const DrillOptions& options = {});

// "Gyakorlo_" and the keys in ASCII ("o3" for "ő", "o2" for "ö" and the like,
// "szokoz", "balShift"), up to five of them, joined by "_", and ".txt".
std::string DrillFileName(const std::vector<int>& weak_keys);

}  // namespace billora
