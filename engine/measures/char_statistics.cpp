#include "measures/char_statistics.h"

namespace billora {

std::string RemoveForeignMark(std::string text) { return text; }
std::optional<int> StatisticsTextStart(const std::vector<std::string>&) {
  return std::nullopt;
}
std::string CharacterStatisticsReport(const StatisticsInput&) { return {}; }

}  // namespace billora
