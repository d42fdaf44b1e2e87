// Any bytes as the copy-text download's lists and as the text of a
// downloaded package: the lists keep their limits, and the etalon made of
// the text keeps its lines within the typing width and its tables within
// their capacity.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/online/copy_text_catalogue.h"
#include "engine/online/copy_text_header.h"
#include "engine/online/downloaded_text.h"
#include "engine/online/package_codec.h"
#include "engine/records/etalon_stream.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckLists(const std::vector<std::string>& lines) {
  const billora::CategoryTable table = billora::ParseCategoryList(lines);
  Check(table.size() <= billora::kCategoryCapacity);
  for (const billora::CategoryEntry& entry : table) {
    Check(entry.minutes >= 1 && entry.minutes <= 99);
    Check(!entry.code.empty() && entry.code.size() <= 50);
    Check(!entry.label.empty() && entry.label.size() <= 50);
  }
  billora::CheckVersion(lines);
  const billora::PracticeList list = billora::ParsePracticeList(lines);
  Check(list.titles.size() <= billora::kPracticeListCapacity);
  const int shown = static_cast<int>(list.ShownTitles().size());
  for (int k = 0; k < shown; ++k) {
    Check(billora::PracticeTextNumber(list, k) == k + 1);
  }
  if (!lines.empty()) billora::TimeDigits(lines[0]);
}

void CheckText(const std::vector<std::string>& lines, int width) {
  const billora::DownloadedText text =
      billora::AnalyseDownloadedText(lines, width);
  const billora::EtalonAnalysis& e = text.etalon;
  Check(!e.uses_enter);
  Check(e.stream.size() <= billora::kEtalonStreamCapacity);
  Check(e.line_table.size() <= 440);
  for (const std::string& entry : e.line_table) Check(entry.size() <= 105);
  // Every line fits the width; the start mark before the text takes no room.
  for (std::size_t k = 0; k < e.display_lines.size(); ++k) {
    const std::string& line = e.display_lines[k];
    const std::size_t mark =
        static_cast<int>(k) + 1 == e.start_mark_line ? 1 : 0;
    const std::size_t end = line.find_last_not_of(' ');
    Check(end == std::string::npos ||
          end < static_cast<std::size_t>(e.width) + mark);
  }
  Check(text.etalon_words.size() <= 10000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const int width = 1 + data[0] % 115;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1,
                               size - 1);
  const std::vector<std::string> lines = billora::SplitPackageLines(bytes);
  CheckLists(lines);
  CheckText(lines, width);
  return 0;
}
