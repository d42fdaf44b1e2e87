// Any bytes as one of the station's settings files ("BQSETUP.DAT",
// "TANULO.DAT", the class list) and as one of the server's version and key
// files: reading ends without a sanitizer report, what is read keeps the
// readers' rules, and what the station and billora-pack write back from it
// reads back the same. The station's setup file is rewritten in place by
// billora-station, so a line it cannot give back would be lost there.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/online/upload_proof.h"
#include "engine/records/class_list.h"
#include "engine/shell/config_files.h"
#include "engine/shell/station_setup.h"
#include "engine/text/lines.h"
#include "server/lib/content/content_loader.h"
#include "server/lib/content/content_text.h"
#include "server/lib/content/member_key_file.h"
#include "server/lib/content/people_files.h"

namespace {

namespace fs = std::filesystem;

void Check(bool condition) {
  if (!condition) std::abort();
}

// A folder of this process's own, removed when the process ends; it is
// also the content folder whose version.txt the input becomes.
class Scratch {
 public:
  Scratch()
      : folder_(fs::temp_directory_path() /
                ("billora-station-fuzz-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
    Put("categories.txt", "10;KOZ;K\xC3\xB6z\xC3\xA9piskola\n");
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  const fs::path& folder() const { return folder_; }

  // The path text the engine takes (the folder's name is plain ASCII).
  // A new file each time: ext4 writes a file that is truncated and
  // written again out to disk when it is closed, which would cost
  // milliseconds on every input.
  std::string Put(std::string_view name, std::string_view bytes) const {
    const fs::path path = folder_ / name;
    std::error_code ignored;
    fs::remove(path, ignored);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return path.string();
  }

 private:
  fs::path folder_;
};

const Scratch& TheScratch() {
  static const Scratch scratch;
  return scratch;
}

void CheckStationLines(const std::vector<std::string>& lines,
                       const billora::StationSetup& setup) {
  const std::vector<std::string> rewritten =
      billora::WithStationSetup(lines, setup);
  Check(billora::ParseStationSetup(rewritten) == setup);
  Check(billora::WithStationSetup(rewritten, setup) == rewritten);
  // Only the station's two lines change; the first two and the others stay.
  Check(rewritten.size() >= 4 && rewritten.size() <= lines.size() + 4);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool own = lines[i].starts_with(billora::kClassroomStartLabel) ||
                     lines[i].starts_with(billora::kTeacherPasswordLabel);
    Check(rewritten[i] == lines[i] || (i >= 2 && own));
  }
  // As billora-station writes the file and the program reads it again.
  const std::string path =
      TheScratch().Put("BQSETUP.NEW", billora::JoinCrLf(rewritten) + "\r\n");
  const billora::ConfigFileText again = billora::ReadConfigLines(path);
  Check(again.readable.ok() && again.lines == rewritten);
}

void CheckSetup(const std::string& path, const billora::ConfigFileText& text) {
  const billora::SetupFileResult setup = billora::ReadSetupFile(path);
  Check(setup.read.ok());
  Check(setup.settings.short_task_repeats >= 1 &&
        setup.settings.short_task_repeats <= 5);
  Check(setup.settings == billora::ParseSetupLines(text.lines));
  Check(setup.station == billora::ParseStationSetup(text.lines));

  CheckStationLines(text.lines, setup.station);
  billora::StationSetup other;
  other.classroom_start = !setup.station.classroom_start;
  other.teacher_password_hash =
      setup.station.teacher_password_hash.empty()
          ? "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2g"
          : "";
  CheckStationLines(text.lines, other);
}

void CheckStudentFile(const billora::ConfigFileText& text) {
  const billora::StudentFileContent content =
      billora::ParseStudentLines(text.lines);
  Check(content.last_work_path.has_value() == !text.lines.empty());
  Check(content.last_etalon_path.has_value() == (text.lines.size() >= 2));
  for (const bool exists : {false, true}) {
    billora::StudentSettings settings;
    billora::ApplySoundLine(content.sound_line, exists, settings);
    Check(settings.key_sound_file.size() <= billora::kMaxKeySoundPathLength);
    Check(settings.plain_beep ==
          (!exists && content.sound_line != billora::kDefaultSoundWord));
  }
  billora::ShowAllMarksFor(content.marks_line);
}

void CheckClassList(const std::string& path,
                    const billora::ConfigFileText& text) {
  const billora::ClassListFile file = billora::ReadClassListFile(path);
  Check(file.can_extend && file.lines == text.lines);
  const std::vector<std::string> lines = billora::ClassListLines(file.lines);
  Check(lines.size() <= billora::kMaxClassListLines);
  const std::vector<std::string> classes = billora::ClassNames(lines);
  Check(classes.size() <= billora::kMaxClasses);
  for (const std::string& name : classes) {
    for (const billora::ClassStudent& student :
         billora::StudentsOfClass(lines, name)) {
      Check(student.monogram.size() <= 3);
    }
  }
  for (const std::string& line : lines) {
    if (const auto monogram = billora::AcceptedMonogram(line)) {
      Check(monogram->size() >= 2 && monogram->size() <= 3);
    }
  }
  // A new student goes under the listed class, or a new class at the end.
  const std::string name = classes.empty() ? "9.A" : classes.front();
  const std::vector<std::string> extended = billora::WithNewStudent(
      file.lines, name, !classes.empty(), "\xDAj Kata", "\xDAK");
  Check(extended.size() == file.lines.size() + (classes.empty() ? 3 : 1));
}

// The server's files, read as the content loader reads them.
void CheckServerFiles(std::string_view bytes) {
  const std::string path = TheScratch().Put("version.txt", bytes);
  const billora::Expected<std::vector<billora::NumberedLine>> lines =
      billora::ReadContentLines(path, "version.txt");

  bool version_usable = lines && !lines->empty() && lines->size() <= 3;
  for (std::size_t i = 0; version_usable && i < lines->size(); ++i) {
    version_usable = billora::ToCp1250Line((*lines)[i].text).has_value();
  }
  const billora::Expected<billora::Content> content =
      billora::LoadContent(TheScratch().folder(), "http://127.0.0.1:8080");
  Check(content.has_value() == version_usable);
  if (content) Check(content->version_lines.size() == 3);
  if (!lines) return;

  const std::vector<billora::NumberedLine> entries =
      billora::ListEntries(*lines);
  if (const auto keys =
          billora::ParseMemberKeyFile(entries, "member-keys.txt")) {
    // What billora-pack writes of the keys reads back the same. An ID that
    // begins with "#" is no member's (members.txt takes such a line for a
    // comment), and its line would read back as one.
    const std::string text = billora::FormatMemberKeyFile(*keys);
    std::vector<billora::NumberedLine> written;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
      written.push_back({static_cast<int>(written.size()) + 1,
                         text.substr(start, end - start)});
    }
    const auto again = billora::ParseMemberKeyFile(
        billora::ListEntries(written), "member-keys.txt");
    Check(again.has_value() && again->limits == keys->limits);
    std::size_t members = 0;
    for (const auto& [id, stored] : keys->keys) {
      if (id.starts_with('#')) continue;
      ++members;
      const auto found = again->keys.find(id);
      Check(found != again->keys.end() && found->second.salt == stored.salt &&
            found->second.key.tag == stored.key.tag &&
            found->second.key.key == stored.key.key);
    }
    Check(again->keys.size() == members);
  }

  // The sample contestants; a key file has to give each of them a key.
  std::vector<billora::ContestantEntry> contestants(3);
  contestants[0].id = "VA1234";
  contestants[1].id = "VB2025";
  contestants[2].id = "VC0007";
  if (const auto keyed =
          billora::AddUploadKeys(contestants, entries, "contestant-keys.txt")) {
    Check(keyed->size() == contestants.size());
    for (const billora::ContestantEntry& contestant : *keyed) {
      Check(contestant.upload_key.size() == billora::kUploadKeyBytes);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = TheScratch().Put("BQSETUP.DAT", bytes);
  const billora::ConfigFileText text = billora::ReadConfigLines(path);
  Check(text.readable.ok());
  for (const std::string& line : text.lines) {
    Check(line.find_first_of("\r\n") == std::string::npos);
  }
  CheckSetup(path, text);
  CheckStudentFile(text);
  CheckClassList(path, text);
  CheckServerFiles(bytes);
  return 0;
}
