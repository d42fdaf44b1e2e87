// Any bytes as one of the organiser's content files: reading the lines and
// every list parser on them end without a sanitizer report, and what they
// accept holds to their rules; a copy text that is accepted can be served.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/online/package_codec.h"
#include "server/lib/content/category_file.h"
#include "server/lib/content/content_text.h"
#include "server/lib/content/copy_text_file.h"
#include "server/lib/content/people_files.h"
#include "server/lib/content/settings_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Removed when the process ends, so that replaying a corpus in the tests
// leaves nothing behind.
struct ScratchPath {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("billora-content-fuzz-" + std::to_string(::getpid()) + ".txt");
  ~ScratchPath() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

const std::filesystem::path& ScratchFile() {
  static const ScratchPath scratch;
  return scratch.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  {
    // A new file each time: ext4 writes a file that is truncated and
    // written again out to disk when it is closed, which would cost
    // milliseconds on every input.
    std::error_code ignored;
    std::filesystem::remove(ScratchFile(), ignored);
    std::ofstream out(ScratchFile(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(data),
              static_cast<std::streamsize>(size));
  }
  const billora::Expected<std::vector<billora::NumberedLine>> lines =
      billora::ReadContentLines(ScratchFile(), "fuzz.txt");
  if (!lines) return 0;
  int previous = 0;
  for (const billora::NumberedLine& line : *lines) {
    Check(line.number == previous + 1);
    previous = line.number;
    Check(line.text.find('\n') == std::string::npos &&
          line.text.find('\r') == std::string::npos);
    const billora::Expected<std::string> cp1250 =
        billora::ToCp1250Line(line.text);
    if (cp1250) Check(cp1250->size() <= line.text.size());
  }

  if (const auto text = billora::ParseCopyText(*lines, "copy.txt")) {
    Check(!text->lines.empty() && text->title == text->lines.front());
    Check(text->lines.size() <= billora::kMaxCopyTextLines);
    for (const std::string& line : text->lines) {
      Check(line.size() <= billora::kMaxCopyTextLineLength);
    }
    Check(billora::BuildPackage(text->lines).has_value());
  }

  const std::vector<billora::NumberedLine> entries =
      billora::ListEntries(*lines);
  if (const auto schools = billora::ParseSchools(entries, "schools.txt")) {
    for (const std::string& school : *schools) Check(school != "***");
  }
  if (const auto members = billora::ParseMembers(entries, "members.txt")) {
    for (const billora::MemberEntry& member : *members) {
      Check(member.id.size() == billora::kMemberIdLength);
    }
  }
  billora::ParseContestants(entries, "contestants.txt");
  if (const auto categories =
          billora::ParseCategories(entries, "categories.txt")) {
    Check(categories->lines.size() <= billora::kMaxCategories);
  }
  billora::ParseSettings(entries, "http://127.0.0.1:8080", "settings.txt");
  billora::ParseCompetitionOpens(entries, "settings.txt");
  return 0;
}
