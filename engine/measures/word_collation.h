#pragma once
// Hungarian alphabetical order of CP1250 words, by ICU's Hungarian
// collation: cs, dz, dzs, gy, ly, ny, sz, ty and zs are letters of their
// own ("cukor" before "csak"), a and á, e and é, o and ó, ö and ő, u and ú,
// ü and ű differ only where the words are otherwise equal ("ár" before
// "az"), and case breaks a tie only, small letters first.

#include <unicode/uversion.h>

#include <memory>
#include <string>
#include <string_view>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace billora {

class WordCollator {
 public:
  WordCollator();
  ~WordCollator();
  WordCollator(const WordCollator&) = delete;
  WordCollator& operator=(const WordCollator&) = delete;

  // True when `left` sorts before `right`.
  bool Before(std::string_view left, std::string_view right) const;
  // A key whose byte order is the collation order of `word`.
  std::string SortKey(std::string_view word) const;

 private:
  // Null when ICU has no collation data: the order is then by code.
  std::unique_ptr<icu::Collator> collator_;
};

}  // namespace billora
