#pragma once
// SpellingMarks: which columns of which editor lines hold a word that the
// live spelling check showed as unknown, so that a line is only recoloured
// when something on it may have changed. Lines and columns are 0-based;
// whatever falls outside the table is not kept.

#include <cstdint>
#include <vector>

namespace billora {

class SpellingMarks {
 public:
  static constexpr int kLines = 441;
  static constexpr int kColumns = 201;

  SpellingMarks();

  // Marks or unmarks `length` columns from `column` on.
  void Set(int line, int column, int length, bool marked);
  bool At(int line, int column) const;
  bool AnyOnLine(int line) const;
  bool AnyIn(int line, int column, int length) const;
  void Clear();

 private:
  std::vector<std::uint8_t> cells_;
};

}  // namespace billora
