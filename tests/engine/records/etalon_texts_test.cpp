// The etalon folder read for its words: which files count and how their
// texts come out.

#include "engine/records/etalon_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/cp1250.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/whole_file.h"

namespace billora {
namespace {

const std::filesystem::path kData = BILLORA_TEST_DATA;

TEST(EtalonTexts, PlainAndRtfEtalonsByNameWorkFilesAndOthersPassedOver) {
  test::ScratchFolder folder("etalon-texts");
  // UTF-8 and CP1250 plain texts, an extension in capitals, LF line ends.
  folder.Write("b_utf8.txt", "\xC5\x91rzi a b\xC3\xBAz\xC3\xA1t\nkell.");
  folder.Write("c_cp1250.TXT", "\xF5rzi\r\n");
  folder.Write("a_etalon.rtf",
               test::ReadWholeFile(kData / "rtf" / "plain.rtf"));
  // The program's own work (marker "2" at offset 5) is no etalon.
  folder.Write("d_work.rtf", "{\\rtf2\\ansi {Dolgozat sz\\'f6vege}}");
  folder.Write("e_other.doc", "\xF5rzi");
  folder.Write("f_big.txt", std::string(kLargestEtalonText + 1, 'a'));
  folder.Write("sub/g.txt", "alatta");

  const std::vector<std::string> texts = ReadEtalonTexts(folder.path());
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find(Utf8ToCp1250("árvíztűrő tükörfúrógép")),
            std::string::npos);
  EXPECT_EQ(texts[1], Utf8ToCp1250("őrzi a búzát\r\nkell."));
  EXPECT_EQ(texts[2], Utf8ToCp1250("őrzi\r\n"));

  EXPECT_TRUE(ReadEtalonTexts(folder.path() / "missing").empty());
}

}  // namespace
}  // namespace billora
