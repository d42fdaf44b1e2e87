/*
 * Turns a compressed work package back into plain lines and joins lines into the CR LF message
 * text of an upload. DescramblePackageLines inflates the package, splits it and de-scrambles each
 * line. UploadMessageText then joins such lines, optionally stopping early.
 */
#include "engine/online/upload_message.h"

#include "engine/online/package_codec.h"
#include "engine/online/zlib_stream.h"

namespace billora {

Expected<std::vector<std::string>> DescramblePackageLines(
    std::string_view compressed) {
  Expected<std::string> text = InflateZlib(compressed);
  // An inflate failure passes its error text on unchanged, and no lines are produced.
  if (!text) return Expected<std::vector<std::string>>::Failure(text.error());
  std::vector<std::string> lines = SplitPackageLines(*text);
  for (std::string& line : lines) line = DescrambleLine(line);
  return lines;
}

std::string UploadMessageText(const std::vector<std::string>& lines,
                              bool short_upload) {
  constexpr std::size_t kShortUploadLines = 15;
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    text += "\r\n";
    // With short_upload, index 14 (the 15th line) is the earliest point to stop. If that line is
    // empty, joining goes on until the next non-empty line has been appended.
    if (short_upload && i + 1 >= kShortUploadLines && !lines[i].empty()) break;
  }
  return text;
}

}  // namespace billora
