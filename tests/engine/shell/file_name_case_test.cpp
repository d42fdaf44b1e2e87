/*
 * Checks the case-insensitive name comparison on single-byte CP1250 text, and the lookup that
 * resolves a path to an existing file whose final name matches in any case while its folders must
 * match exactly. SameNameIgnoringCase is given byte strings directly. FindFileIgnoringCase runs
 * against files written into a scratch folder and must return the name as it is on disk, or
 * nullopt when nothing matches or the match is a folder.
 */
#include "engine/shell/file_name_case.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"

namespace billora {
namespace {

TEST(FileNameCase, FoldsCp1250Letters) {
  EXPECT_TRUE(SameNameIgnoringCase("KATT.WAV", "katt.wav"));
  // Hungarian capitals: Á É Í Ó Ö Ő Ú Ü Ű.
  EXPECT_TRUE(SameNameIgnoringCase("\xC1\xC9\xCD\xD3\xD6\xD5\xDA\xDC\xDB",
                                   "\xE1\xE9\xED\xF3\xF6\xF5\xFA\xFC\xFB"));
  EXPECT_TRUE(SameNameIgnoringCase("\x8A\x8E\xA3", "\x9A\x9E\xB3"));  // Š Ž Ł
  // These two bytes differ by 0x20, like the letter pairs above, so the folding cannot simply set
  // or clear that bit for every byte.
  EXPECT_FALSE(SameNameIgnoringCase("\xD7", "\xF7"));  // × and ÷ are no pair
  // A prefix is no match: both names must have the same length.
  EXPECT_FALSE(SameNameIgnoringCase("katt.wav", "katt.wa"));
  // Folding changes case only, so an accented letter never matches its plain base letter.
  EXPECT_FALSE(SameNameIgnoringCase("o", "\xF6"));
}

TEST(FileNameCase, FindsTheFileWhateverTheCaseOfItsName) {
  test::ScratchFolder scratch;
  scratch.Write("katt.wav", "RIFF");
  scratch.Write("Kopp.Wav", "RIFF");
  const std::string folder = scratch.Text();
  struct Case {
    std::string asked;
    std::optional<std::string> found;
  } cases[] = {
      {folder + "katt.wav", folder + "katt.wav"},
      {folder + "KATT.WAV", folder + "katt.wav"},
      {folder + "kopp.wav", folder + "Kopp.Wav"},
      {folder + "csengo.wav", std::nullopt},
      // Only the file name's case is looked past.
      {folder.substr(0, folder.size() - 1) + "X/katt.wav", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindFileIgnoringCase(c.asked), c.found) << c.asked;
  }
}

TEST(FileNameCase, AFolderIsNotAFile) {
  test::ScratchFolder scratch;
  scratch.Write("WAV/x", "");
  EXPECT_EQ(FindFileIgnoringCase(scratch.Text() + "wav"), std::nullopt);
}

}  // namespace
}  // namespace billora
