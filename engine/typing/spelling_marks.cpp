/*
 * Keeps one byte per cell of a 441 by 201 grid, stored line by line. Set writes a clipped run of
 * cells; At, AnyIn and AnyOnLine read them and answer false off the grid.
 */
#include "engine/typing/spelling_marks.h"

#include <algorithm>

namespace billora {

SpellingMarks::SpellingMarks() : cells_(kLines * kColumns, 0) {}

void SpellingMarks::Set(int line, int column, int length, bool marked) {
  if (line < 0 || line >= kLines) return;
  const int first = std::max(column, 0);
  // Runs are clipped to the grid: column -3 with length 5 touches only columns 0 and 1, and a run
  // past column 200 stops there.
  const int last = std::min(column + length, kColumns);
  for (int c = first; c < last; ++c)
    cells_[line * kColumns + c] = marked ? 1 : 0;
}

bool SpellingMarks::At(int line, int column) const {
  if (line < 0 || line >= kLines || column < 0 || column >= kColumns)
    return false;
  return cells_[line * kColumns + column] != 0;
}

bool SpellingMarks::AnyOnLine(int line) const {
  // A whole line is the run of all 201 columns from 0.
  return AnyIn(line, 0, kColumns);
}

bool SpellingMarks::AnyIn(int line, int column, int length) const {
  if (line < 0 || line >= kLines) return false;
  const int first = std::max(column, 0);
  const int last = std::min(column + length, kColumns);
  for (int c = first; c < last; ++c) {
    if (cells_[line * kColumns + c] != 0) return true;
  }
  return false;
}

void SpellingMarks::Clear() { std::fill(cells_.begin(), cells_.end(), 0); }

}  // namespace billora
