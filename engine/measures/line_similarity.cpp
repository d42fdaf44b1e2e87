/*
 * Decides whether a work line copies an etalon line by walking both from their first characters
 * and counting agreements. At a mismatch, PairResync tries to realign the two lines within two
 * characters. LineSimilarity compares the count with a threshold drawn from the shorter line's
 * length.
 */
#include "engine/measures/line_similarity.h"

#include <algorithm>

#include "engine/measures/text_window.h"

namespace billora {

// The rules are tried in the written order, and the first that holds fixes how far each index
// skips.
Resync PairResync(std::string_view e, int ei, std::string_view w, int wi) {
  if (WindowsEqual(e, ei + 1, ei + 2, w, wi + 1, wi + 2)) return {true, 0, 0};
  if (WindowsEqual(e, ei + 1, ei + 2, w, wi, wi + 1)) return {true, 1, 0};
  if (WindowsEqual(e, ei, ei + 1, w, wi + 1, wi + 2)) return {true, 0, 1};
  if (WindowsEqual(e, ei + 2, ei + 3, w, wi + 2, wi + 3)) return {true, 0, 0};
  if (WindowsEqual(e, ei + 2, ei + 3, w, wi, wi + 1)) return {true, 2, 0};
  if (WindowsEqual(e, ei, ei + 1, w, wi + 2, wi + 3)) return {true, 0, 2};
  return {};
}

int CountResyncMatches(std::string_view e, std::string_view w, int count) {
  const int e_len = static_cast<int>(e.size());
  const int w_len = static_cast<int>(w.size());
  int matches = 0;
  int ei = 1;
  int wi = 1;
  for (int step = 0; step < count; ++step) {
    // Counting stops as soon as either line runs out.
    if (ei > e_len || wi > w_len) break;
    if (e[ei - 1] == w[wi - 1]) {
      ++matches;
    } else {
      Resync r = PairResync(e, ei, w, wi);
      if (r.found) {
        // A realigned pair counts as a match; the skips are added on top of the common step of
        // one.
        ++matches;
        ei += r.e_skip;
        wi += r.w_skip;
      }
    }
    ++ei;
    ++wi;
  }
  return matches;
}

Similarity LineSimilarity(std::string_view etalon, std::string_view work) {
  Similarity s;
  // Lines under three characters correspond only when they are identical.
  if (etalon.size() < 3 && etalon != work) {
    s.threshold = 5;  // such short lines never correspond
    return s;
  }
  if (etalon == work) {
    s.matches = 15;
    s.threshold = 12;
    return s;
  }
  // Lengths 20 and 18 give window min(15,16) = 15 and threshold 11, so 12 matches are needed; a
  // window of 0 or less leaves 0 matches against threshold 1.
  int window = std::min<int>(etalon.size(), work.size()) - 3;
  window = std::min(window, 16);
  s.threshold = std::max(window - 4, 1);
  if (window > 0) s.matches = CountResyncMatches(etalon, work, window);
  return s;
}

}  // namespace billora
