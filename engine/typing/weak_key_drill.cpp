#include "engine/typing/weak_key_drill.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_set>

#include "engine/measures/hungarian_syllables.h"
#include "engine/measures/keystrokes.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "engine/typing/key_error_map.h"

namespace billora {
namespace {

// SplitMix64 with a uniform draw of its own: the standard distributions give
// other numbers on other standard libraries, and a drill must come out the
// same wherever its seed is given.
class DrillRandom {
 public:
  explicit DrillRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // Uniform in [0, n), n > 0: draws past the last whole multiple of n are
  // thrown away, so no value is favoured.
  std::uint64_t Below(std::uint64_t n) {
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t limit = max - max % n;
    std::uint64_t x = Next();
    while (x >= limit) x = Next();
    return x % n;
  }

 private:
  std::uint64_t state_;
};

bool ContainsSeriesWord(std::string_view line) {
  for (const std::string_view word :
       {"Feladatsor", "feladatsor", "FELADATSOR"}) {
    if (line.find(word) != std::string_view::npos) return true;
  }
  return false;
}

// Task series hold finger drills ("fff jjj"), not words; earlier drills
// would count their own weak keys as ordinary.
bool BelongsInPool(std::string_view text) {
  if (text.starts_with(kDrillTitle)) return false;
  const std::vector<std::string> lines =
      SplitParagraphs(NormalizeLineEnds(text));
  for (std::size_t i = 0; i < lines.size() && i < 2; ++i) {
    if (ContainsSeriesWord(lines[i])) return false;
  }
  return true;
}

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\xA0';
}

bool IsValidKey(int button) {
  return button >= 0 && button < kKeyboardButtonCount && button != kFocusButton;
}

// The ASCII of an accented lower-case letter: its base letter and a digit
// telling the accents apart ("o1" ó, "o2" ö, "o3" ő).
std::string AsciiLetter(unsigned char c) {
  switch (c) {
    case 0xE1:
      return "a1";
    case 0xE9:
      return "e1";
    case 0xED:
      return "i1";
    case 0xF3:
      return "o1";
    case 0xF6:
      return "o2";
    case 0xF5:
      return "o3";
    case 0xFA:
      return "u1";
    case 0xFC:
      return "u2";
    case 0xFB:
      return "u3";
    default:
      break;
  }
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
    return std::string(1, static_cast<char>(c));
  }
  return "";
}

std::string AsciiKeyName(int button) {
  switch (button) {
    case kSpaceButton:
      return "szokoz";
    case kEnterButton:
      return "Enter";
    case kBackSpaceButton:
      return "Backspace";
    case kTabButton:
      return "Tab";
    case kCapsLockButton:
      return "CapsLock";
    case kLeftShiftButton:
      return "balShift";
    case kRightShiftButton:
      return "jobbShift";
    case kLeftControlButton:
      return "balCtrl";
    case kRightControlButton:
      return "jobbCtrl";
    case kAltButton:
      return "Alt";
    case kAltGrButton:
      return "AltGr";
    default:
      break;
  }
  const std::string name = KeyName(button);
  if (name.size() == 1) {
    const std::string ascii =
        AsciiLetter(FoldCp1250Case(static_cast<unsigned char>(name[0])));
    if (!ascii.empty()) return ascii;
  }
  return "k" + std::to_string(button);
}

constexpr int kDensityScale = 64;
constexpr int kShortestEnterLine = 12;

struct Candidate {
  const std::string* word;
  KeyPresses presses;
  int keystrokes;  // CountKeystrokes of the word
  int uses = 0;    // times drawn so far
};

}  // namespace

KeyPresses CountKeyPresses(std::string_view text) {
  KeyPresses out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A CR LF pair is one press of Enter, a lone LF one too.
    if (c == '\n' && i > 0 && text[i - 1] == '\r') continue;
    ++out.characters;
    const std::optional<KeyStroke> stroke =
        LayoutKeyStrokeFor(c == '\n' ? '\r' : c);
    if (!stroke) continue;
    ++out.keys[stroke->button];
    if (const std::optional<int> modifier = ModifierButtonFor(*stroke)) {
      ++out.keys[*modifier];
    }
  }
  return out;
}

double KeyShare(const KeyPresses& presses, int button) {
  if (presses.characters == 0 || !IsValidKey(button)) return 0;
  return static_cast<double>(presses.keys[button]) / presses.characters;
}

std::vector<std::string> TextWords(std::string_view text) {
  const auto letter = [](char ch) {
    return IsWordLetter(static_cast<unsigned char>(ch));
  };
  // Digits stay on for the test below: "1956-ban" is no word.
  const auto trimmed = [&](char ch) {
    return !letter(ch) && !(ch >= '0' && ch <= '9');
  };
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::size_t end = i;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    std::string_view token = text.substr(i, end - i);
    i = end;
    while (!token.empty() && trimmed(token.front())) token.remove_prefix(1);
    while (!token.empty() && trimmed(token.back())) token.remove_suffix(1);
    if (token.empty() || !std::all_of(token.begin(), token.end(), letter)) {
      continue;
    }
    words.emplace_back(token);
  }
  return words;
}

DrillPool MakeDrillPool(const std::vector<std::string>& texts) {
  DrillPool pool;
  std::unordered_set<std::string> seen;
  for (const std::string& text : texts) {
    if (!BelongsInPool(text)) continue;
    const KeyPresses presses = CountKeyPresses(text);
    for (int k = 0; k < kKeyboardButtonCount; ++k) {
      pool.ordinary.keys[k] += presses.keys[k];
    }
    pool.ordinary.characters += presses.characters;
    for (std::string& word : TextWords(text)) {
      // One letter makes no drill ("a", "s"), only a pause.
      if (word.size() < 2) continue;
      if (seen.insert(word).second) pool.words.push_back(std::move(word));
    }
  }
  return pool;
}

double DrillFactorFor(int button) {
  return button == kSpaceButton ? kDrillSpaceFactor : kDrillShareFactor;
}

WeakKeyDrill MakeWeakKeyDrill(const std::vector<int>& weak_keys,
                              const DrillPool& pool,
                              const DrillOptions& options) {
  WeakKeyDrill drill;
  std::vector<int> keys;
  for (const int key : weak_keys) {
    if (static_cast<int>(keys.size()) == kDrillKeysMax) break;
    if (IsValidKey(key) &&
        std::find(keys.begin(), keys.end(), key) == keys.end()) {
      keys.push_back(key);
    }
  }
  const bool enter_weak =
      std::find(keys.begin(), keys.end(), kEnterButton) != keys.end();
  // Enter's presses are the line ends: a third of the width ends lines three
  // times as often.
  const int width =
      std::max(1, enter_weak ? std::max(kShortestEnterLine, options.width / 3)
                             : options.width);

  std::vector<Candidate> words;
  for (const std::string& word : pool.words) {
    if (static_cast<int>(word.size()) > width) continue;
    words.push_back({&word, CountKeyPresses(word), CountKeystrokes(word)});
  }
  const auto hits = [](const Candidate& candidate, int key) {
    if (key == kSpaceButton) {
      // The shorter, the more spaces: two letters count twice as three.
      const std::size_t size = candidate.word->size();
      return size <= kShortDrillWord
                 ? static_cast<int>(kShortDrillWord + 1 - size)
                 : 0;
    }
    return candidate.presses.keys[key];
  };

  // The keys words are drawn for; Enter rides on the line width.
  std::vector<int> drawn_keys;
  for (const int key : keys) {
    bool has_word = !words.empty();
    if (key != kEnterButton) {
      has_word = std::any_of(words.begin(), words.end(),
                             [&](const Candidate& c) { return hits(c, key); });
    }
    if (!has_word) {
      drill.not_covered.push_back(key);
      continue;
    }
    drill.covered.push_back(key);
    if (key != kEnterButton) drawn_keys.push_back(key);
  }
  if (drill.covered.empty()) return drill;

  // A word's weight grows with the weak-key characters it holds, and with
  // their density: a long word with one of them dilutes the drill. (Its
  // characters and the space after it.)
  const auto weight = [&](const Candidate& candidate) {
    int total = 0;
    for (const int key : drawn_keys) total += hits(candidate, key);
    const int size = candidate.presses.characters + 1;
    return std::max(1, kDensityScale * total * total * total / (size * size));
  };

  DrillRandom random(options.seed);
  KeyPresses running;
  std::vector<const std::string*> chosen;
  int keystrokes = -1;  // the first word has no space before it
  while (keystrokes < options.keystrokes) {
    // The key furthest behind its share in the pool's texts.
    std::optional<int> behind;
    double lowest = 0;
    for (const int key : drawn_keys) {
      const double pool_share = std::max(KeyShare(pool.ordinary, key), 1e-6);
      const double ratio = running.keys[key] / pool_share;
      if (!behind || ratio < lowest) {
        behind = key;
        lowest = ratio;
      }
    }
    std::vector<Candidate*> candidates;
    std::vector<int> weights;
    int total_weight = 0;
    for (Candidate& candidate : words) {
      if (behind && hits(candidate, *behind) == 0) continue;
      // Every use lowers a word's chance (the second by a third), so that
      // the drill keeps to a few dense words no more than it must.
      const int w = std::max(1, (behind ? weight(candidate) : kDensityScale) *
                                    2 / (2 + candidate.uses));
      candidates.push_back(&candidate);
      weights.push_back(w);
      total_weight += w;
    }
    Candidate* pick = nullptr;
    // The same word twice in a row trains nothing new; a second draw
    // usually avoids it.
    for (int attempt = 0; attempt < 3; ++attempt) {
      std::uint64_t r = random.Below(static_cast<std::uint64_t>(total_weight));
      std::size_t i = 0;
      while (r >= static_cast<std::uint64_t>(weights[i])) {
        r -= weights[i];
        ++i;
      }
      pick = candidates[i];
      if (chosen.empty() || chosen.back() != pick->word) break;
    }
    chosen.push_back(pick->word);
    ++pick->uses;
    for (int k = 0; k < kKeyboardButtonCount; ++k) {
      running.keys[k] += pick->presses.keys[k];
    }
    ++running.keys[kSpaceButton];
    running.characters += pick->presses.characters + 1;
    keystrokes += pick->keystrokes + 1;
  }

  std::string line;
  for (const std::string* word : chosen) {
    if (!line.empty() &&
        static_cast<int>(line.size() + 1 + word->size()) > width) {
      drill.lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += *word;
  }
  if (!line.empty()) drill.lines.push_back(std::move(line));

  const std::string body = JoinCrLf(drill.lines);
  drill.keystrokes =
      CountKeystrokes(body) + static_cast<int>(drill.lines.size()) - 1;
  const KeyPresses in_drill = CountKeyPresses(body);
  for (const int key : drill.covered) {
    const DrillKeyShare share{key, KeyShare(pool.ordinary, key),
                              KeyShare(in_drill, key)};
    if (share.drill_share < DrillFactorFor(key) * share.pool_share) {
      drill.below_factor.push_back(key);
    }
    drill.shares.push_back(share);
  }

  std::string title = std::string(kDrillTitle) + ":";
  for (std::size_t i = 0; i < drill.covered.size(); ++i) {
    const std::string name = KeyName(drill.covered[i]);
    const std::string next = (i == 0 ? " " : ", ") + name;
    if (static_cast<int>(title.size() + next.size()) > options.width) break;
    title += next;
  }
  drill.text = title + "\r\n\r\n*" + body + "\r\n";
  return drill;
}

std::string DrillFileName(const std::vector<int>& weak_keys) {
  std::string name = "Gyakorlo";
  int named = 0;
  std::vector<int> seen;
  for (const int key : weak_keys) {
    if (named == 5) break;
    if (!IsValidKey(key) ||
        std::find(seen.begin(), seen.end(), key) != seen.end()) {
      continue;
    }
    seen.push_back(key);
    name += "_" + AsciiKeyName(key);
    ++named;
  }
  return name + ".txt";
}

}  // namespace billora
