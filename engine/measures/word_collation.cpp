/*
 * Builds ICU's Hungarian collator once per WordCollator and orders CP1250 words by their sort
 * keys. Each word goes to UTF-8, then to an ICU string, and its key bytes are compared as a plain
 * string. Without a collator the key is the word itself, so the order is byte order.
 */
#include "engine/measures/word_collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/cp1250.h"

namespace billora {

WordCollator::WordCollator() {
  UErrorCode status = U_ZERO_ERROR;
  collator_.reset(icu::Collator::createInstance(icu::Locale("hu"), status));
  if (U_FAILURE(status)) collator_.reset();
}

WordCollator::~WordCollator() = default;

std::string WordCollator::SortKey(std::string_view word) const {
  if (!collator_) return std::string(word);
  const std::string utf8 = Cp1250ToUtf8(word);
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
  // This is a first guess at the size; when getSortKey reports a longer key, the buffer grows to
  // that length and the key is taken again.
  std::vector<uint8_t> key(utf8.size() * 4 + 16);
  int32_t length =
      collator_->getSortKey(text, key.data(), static_cast<int32_t>(key.size()));
  if (length > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<std::size_t>(length));
    length = collator_->getSortKey(text, key.data(), length);
  }
  // The key ends in a zero byte that orders nothing.
  return std::string(key.begin(), key.begin() + (length > 0 ? length - 1 : 0));
}

bool WordCollator::Before(std::string_view left, std::string_view right) const {
  return SortKey(left) < SortKey(right);
}

}  // namespace billora
