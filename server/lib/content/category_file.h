#pragma once
// categories.txt: one "minutes;code;label" line per category, served as the
// category list. The client stops reading at the first line it cannot take,
// so every line is checked here by the same rules instead of being lost.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "server/lib/content/content_text.h"

namespace billora {

inline constexpr std::size_t kMaxCategories = 17;
inline constexpr std::size_t kMaxCategoryFieldLength = 50;

struct CategoryList {
  std::vector<std::string> lines;             // CP1250, as served
  std::map<std::string, std::string> labels;  // code to label, UTF-8
};

Expected<CategoryList> ParseCategories(const std::vector<NumberedLine>& entries,
                                       std::string_view shown);

}  // namespace billora
