/*
 * Checks the name, path and text of the error log written after a failed upload, and the seven
 * summary lines shown for a finished one.
 */
#include "engine/online/upload_error_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace billora {
namespace {

namespace fs = std::filesystem;

TEST(UploadErrorLog, NameByModeTimeAndWriter) {
  // The time 2024.03.15. 9:05:07 becomes 20240315_9-05-07: dots are dropped, the space becomes an
  // underscore and colons become hyphens. Competition mode adds verseny_.
  EXPECT_EQ(UploadErrorLogName(false, "2024.03.15. 9:05:07", "Ruzide Zeze",
                               "GY-12345678"),
            fs::path("_Hiba-20240315_9-05-07_Ruzide Zeze-GY-12345678.txt"));
  EXPECT_EQ(
      UploadErrorLogName(true, "2024.03.15. 19:05:07", "Kiss Anna", "VA1234"),
      fs::path("_Hiba-verseny_20240315_19-05-07_Kiss Anna-VA1234.txt"));
  // A slash in the writer's name becomes an underscore, and a time without seconds stays short.
  EXPECT_EQ(UploadErrorLogName(false, "2024.03.15. 9:05", "a/b", "X"),
            fs::path("_Hiba-20240315_9-05_a_b-X.txt"));
  // The log goes beside the package; the time 1.2. 3:4 becomes 12_3-4.
  EXPECT_EQ(UploadErrorLogPath("/p/Ruzide Zeze-GY-1.BIN", false, "1.2. 3:4",
                               "Ruzide Zeze", "GY-1"),
            fs::path("/p/_Hiba-12_3-4_Ruzide Zeze-GY-1.txt"));
}

TEST(UploadErrorLog, FiveLines) {
  // The path arrives in UTF-8 but is stored in the same single-byte encoding as the fixed lines.
  const std::vector<std::string> lines = UploadErrorLogLines(
      "/home/u/\xC3\x81rva-GY-1.BIN", "2024.03.15. 9:05:07", "tanulo");
  const std::vector<std::string> expected = {
      "Sikertelen f\xE1jl felt\xF6lt\xE9se:", "/home/u/\xC1rva-GY-1.BIN",
      "2024.03.15. 9:05:07", "Felhaszn\xE1l\xF3 tanulo",
      "----------------------------------------------------------"};
  EXPECT_EQ(lines, expected);
  // The rule line is 58 hyphens.
  EXPECT_EQ(lines[4].size(), 58u);
  // Each line, the last included, ends with CR LF.
  EXPECT_EQ(UploadErrorLogText({"a", "b"}), "a\r\nb\r\n");
}

TEST(UploadSummaryLines, SevenLinesCutTo80) {
  UploadSummaryInput input;
  input.student_name = "Ruzide Zeze";
  input.upload_id = "GY-12345678";
  input.download_time_text = "2024.03.15. 9:00:01";
  input.finish_time_text = "2024.03.15. 9:10:02";
  input.preliminary_result =
      "EL\xD5ZETES EREDM\xC9NY:   Nett\xF3 le\xFCt\xE9s:  180 (200/2), 95 "
      "le\xFCt\xE9s percenk\xE9nt - magyar g\xE9p\xEDr\xF3 verseny";
  input.package_file = "/home/u/" + std::string(90, 'x') + ".BIN";
  std::vector<std::string> lines = UploadSummaryLines(input);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Gyakorl\xF3: Ruzide Zeze GY-12345678");
  EXPECT_EQ(lines[1], "Let\xF6lt\xE9s: 2024.03.15. 9:00:01");
  EXPECT_EQ(lines[2], "Befejezve: 2024.03.15. 9:10:02");
  // The result is cut at its first comma, keeping the text before it; with no comma it stays
  // whole.
  EXPECT_EQ(lines[3],
            "EL\xD5ZETES EREDM\xC9NY:   Nett\xF3 le\xFCt\xE9s:  180 (200/2)");
  EXPECT_EQ(lines[4],
            "A munka 1. sz. biztons\xE1gi ment\xE9se itt tal\xE1lhat\xF3:");
  // The package path, without .BIN, is indented two spaces and cut to 80 characters.
  EXPECT_EQ(lines[5], ("  /home/u/" + std::string(90, 'x')).substr(0, 80));
  EXPECT_EQ(lines[6],
            "Ellen\xF5rizze a felt\xF6lt\xE9s eredm\xE9nyess\xE9g\xE9t az "
            "online eredm\xE9nyjegyz\xE9kben.");

  // Competition mode changes the first line's label.
  input.competition = true;
  input.preliminary_result = "EREDMENY (1/2) nincs vesszo";
  lines = UploadSummaryLines(input);
  EXPECT_EQ(lines[0], "Versenyz\xF5: Ruzide Zeze GY-12345678");
  EXPECT_EQ(lines[3], "EREDMENY (1/2) nincs vesszo");
}

}  // namespace
}  // namespace billora
