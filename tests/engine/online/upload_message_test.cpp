/*
 * Checks how an upload message is taken from a work package. DescramblePackageLines inflates the
 * package and descrambles its lines. UploadMessageText joins them with CR LF, either whole or, for
 * a short upload, cut after the first filled line from the 15th on.
 */
#include "engine/online/upload_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/online/package_codec.h"
#include "engine/online/zlib_stream.h"

namespace billora {
namespace {

using Lines = std::vector<std::string>;

// A work package: scrambled non-empty lines, no check line.
std::string WorkPackage(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += ScrambleLine(line) + "\r\n";
  return DeflateZlib(text);
}

TEST(UploadMessage, DescramblesEveryLineAndKeepsEmptyOnes) {
  const Lines lines = {"", "EL\xD5ZETES", "", "", "Kiss Anna (GY-1)-magyar-A"};
  Expected<Lines> read = DescramblePackageLines(WorkPackage(lines));
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, lines);
  // Text that is not a deflated package yields an error.
  EXPECT_FALSE(DescramblePackageLines("not a package"));
}

TEST(UploadMessage, ShortUploadStopsAfterTheFirstFilledLineFromThe15th) {
  Lines lines;
  for (int i = 1; i <= 20; ++i) lines.push_back("L" + std::to_string(i));
  lines[14] = "";  // the 15th and 16th lines are empty
  lines[15] = "";
  std::string expected;
  for (int i = 0; i < 17; ++i) expected += lines[i] + "\r\n";
  EXPECT_EQ(UploadMessageText(lines, true), expected);

  std::string all;
  for (const std::string& line : lines) all += line + "\r\n";
  EXPECT_EQ(UploadMessageText(lines, false), all);
  // A message of fewer than 15 lines is sent whole, and an empty list gives an empty message.
  EXPECT_EQ(UploadMessageText({"a", "", "b"}, true), "a\r\n\r\nb\r\n");
  EXPECT_EQ(UploadMessageText({}, true), "");
}

}  // namespace
}  // namespace billora
