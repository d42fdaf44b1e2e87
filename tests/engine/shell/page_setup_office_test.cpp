// The page setup as the word processor sees it: a document written with
// margins is laid out on them, and the file it saves gives them back.

#include <gtest/gtest.h>

#include <string>

#include "engine/shell/rtf_reader.h"
#include "engine/shell/rtf_writer.h"
#include "engine/shell/styled_document.h"
#include "engine/shell/word_processor_conversion.h"
#include "tests/engine/shell/office_test_support.h"
#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

using test::ScratchFolder;
using testing::ReadBytes;

TEST(PageSetupOfficeTest, TheWordProcessorKeepsTheMargins) {
  ScratchFolder folder;
  StyledDocument document = DocumentFromText("alma\r\nk\xF6rte", CharFormat{});
  document.page = PageSetup{CentimetresToTwips(2.0), CentimetresToTwips(1.0),
                            CentimetresToTwips(1.5), CentimetresToTwips(2.5)};
  folder.Write("page.rtf", WriteRtf(document));

  OfficeWorker worker;
  const WordProcessorConversion c = ConvertWithWordProcessor(
      worker, folder.Text() + "page.rtf", folder.Text());
  ASSERT_TRUE(c.converted.ok()) << c.converted.error();
  EXPECT_EQ(c.margins_sum_points, 85);  // 3 cm = 85.05 points

  const Expected<StyledDocument> saved =
      ReadRtf(ReadBytes(folder.Text() + "tmp.rtf"));
  ASSERT_TRUE(saved.ok()) << saved.error();
  ASSERT_TRUE(saved->page);
  EXPECT_NEAR(saved->page->left, 1134, 1);
  EXPECT_NEAR(saved->page->right, 567, 1);
  EXPECT_NEAR(saved->page->top, 851, 1);
  EXPECT_NEAR(saved->page->bottom, 1418, 1);
}

}  // namespace
}  // namespace billora
