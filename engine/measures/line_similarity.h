#pragma once
// Whether a work line copies an etalon line: a count of matching characters
// over a short window that tolerates single substitutions, omissions and
// insertions.

#include <string_view>

namespace billora {

struct Similarity {
  int matches = 0;
  int threshold = 0;
  bool Holds() const { return matches > threshold; }
};

// Outcome of the pair resynchronisation at a mismatch of e[ei] and w[wi]:
// how far each index moves on, or that no rule applied.
struct Resync {
  bool found = false;
  int e_skip = 0;
  int w_skip = 0;
};

// Tries the six two-character window rules in order (1-based indices).
Resync PairResync(std::string_view e, int ei, std::string_view w, int wi);

// Counts matches of the first `count` characters of e and w (from 1), taking
// each mismatch through the pair resynchronisation.
int CountResyncMatches(std::string_view e, std::string_view w, int count);

Similarity LineSimilarity(std::string_view etalon, std::string_view work);

inline bool LinesCorrespond(std::string_view etalon, std::string_view work) {
  return LineSimilarity(etalon, work).Holds();
}

}  // namespace billora
