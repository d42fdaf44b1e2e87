// Any bytes through the RTF reader: no crash, text the model allows, and a
// document read from them survives being written and read again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/shell/rtf_reader.h"
#include "engine/shell/rtf_writer.h"

namespace {

bool AllowedText(const std::string& text) {
  for (char c : text) {
    if (c != '\t' && static_cast<unsigned char>(c) < 32) return false;
  }
  return true;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const billora::Expected<billora::StyledDocument> result =
      billora::ReadRtf(bytes);
  Check(result.has_value() == result.error().empty());
  if (!result) return 0;
  for (const billora::Paragraph& paragraph : result->paragraphs) {
    Check(!paragraph.runs.empty());
    for (const billora::TextRun& run : paragraph.runs)
      Check(AllowedText(run.text));
  }
  for (const std::string& line : result->page_header) Check(AllowedText(line));

  const billora::Expected<billora::StyledDocument> again =
      billora::ReadRtf(billora::WriteRtf(*result));
  Check(again.has_value());
  Check(*again == *result);
  return 0;
}
