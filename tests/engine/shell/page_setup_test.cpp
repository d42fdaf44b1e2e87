/*
 * Checks that page margins survive a write and read of RTF, that documents without margins gain no
 * paper or margin words, that a missing margin takes a default, and that margin words inside a
 * header group are not taken as the page's.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/shell/rtf_reader.h"
#include "engine/shell/rtf_writer.h"
#include "engine/shell/styled_document.h"

namespace billora {
namespace {

// The values fit exactly 567 twips per centimetre with halves rounded up: 1.5 cm is 850.5 and
// gives 851, whereas 1440/2.54 per centimetre would give about 850.39 and round to 850.
TEST(CentimetresToTwips, RoundsToWholeTwips) {
  EXPECT_EQ(CentimetresToTwips(1.0), 567);
  EXPECT_EQ(CentimetresToTwips(2.0), 1134);
  EXPECT_EQ(CentimetresToTwips(1.5), 851);  // 850.5
  EXPECT_EQ(CentimetresToTwips(1.6), 907);
  EXPECT_EQ(CentimetresToTwips(1.1), 624);
  EXPECT_EQ(CentimetresToTwips(0.0), 0);
}

StyledDocument TwoLines() {
  return DocumentFromText("alma\r\nk\xF6rte", CharFormat{});
}

TEST(PageSetupRtf, WrittenAndReadBack) {
  StyledDocument document = TwoLines();
  // The fields are in the order left, right, top, bottom, the same order as the margl, margr,
  // margt, margb words the writer emits.
  document.page = PageSetup{1134, 567, 851, 1418};
  const std::string rtf = WriteRtf(document);
  // Paper width and height are written along with the margins, although PageSetup holds only the
  // four margins.
  EXPECT_NE(rtf.find("\\paperw11906\\paperh16838\\margl1134\\margr567"
                     "\\margt851\\margb1418"),
            std::string::npos);
  const Expected<StyledDocument> read = ReadRtf(rtf);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->page, document.page);
  EXPECT_EQ(PlainText(*read), PlainText(document));
}

TEST(PageSetupRtf, DocumentsWithoutItStayAsTheyWere) {
  const StyledDocument document = TwoLines();
  const std::string rtf = WriteRtf(document);
  EXPECT_EQ(rtf.find("\\marg"), std::string::npos);
  EXPECT_EQ(rtf.find("\\paperw"), std::string::npos);
  EXPECT_FALSE(ReadRtf(rtf)->page);
}

TEST(PageSetupRtf, MissingMarginsKeepTheirDefault) {
  const Expected<StyledDocument> read =
      ReadRtf("{\\rtf1\\ansi\\margl900\\margb700 alma\\par}");
  ASSERT_TRUE(read.ok());
  ASSERT_TRUE(read->page);
  // Only left and bottom appear in the input, so right and top each read as 1418.
  EXPECT_EQ(*read->page, (PageSetup{900, 1418, 1418, 700}));
  EXPECT_EQ(PlainText(*read).substr(0, 4), "alma");
}

TEST(PageSetupRtf, MarginsInsideTheHeaderAreNotThePage) {
  const Expected<StyledDocument> read =
      ReadRtf("{\\rtf1\\ansi{\\header \\margl5 fej\\par}alma\\par}");
  ASSERT_TRUE(read.ok());
  EXPECT_FALSE(read->page);
}

}  // namespace
}  // namespace billora
