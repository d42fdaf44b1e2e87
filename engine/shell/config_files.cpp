#include "engine/shell/config_files.h"

#include <cerrno>
#include <fstream>

#include "engine/base/system_error_text.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"

namespace billora {

namespace {

bool Contains(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}

// Splits at CR LF, LF or CR. A line end at the very end does not start
// another line. With `complete_only`, an unterminated last line (cut by a
// read failure) is dropped.
std::vector<std::string> SplitLines(std::string_view text, bool complete_only) {
  // Normalizing first lets one split handle all three line-end forms.
  const std::string normalized = NormalizeLineEnds(text);
  // Example: "a\nb\n" ends in an empty paragraph, which is popped to give {"a", "b"}; with
  // complete_only, "a\nb" also loses its unterminated "b".
  std::vector<std::string> lines = SplitParagraphs(normalized);
  // The last paragraph is either empty (the text ended with a line end) or
  // unterminated.
  if (lines.back().empty() || complete_only) lines.pop_back();
  return lines;
}

}  // namespace

ConfigFileText ReadConfigLines(std::string_view path_text) {
  ConfigFileText result;
  // Binary mode keeps CR bytes and the raw encoding for the decoder and the splitter.
  std::ifstream in(NativePath(path_text), std::ios::binary);
  if (!in) {
    result.readable = Expected<void>::Failure(
        ErrorKind::kCannotRead,
        "A f\xE1jl nem nyithat\xF3 meg: " + std::string(path_text) + " (" +
            SystemErrorText(errno != 0 ? errno : EIO) + ")");
    return result;
  }
  std::string bytes;
  char buffer[4096];
  // errno is cleared so that a failure reported below names an error of this read; EIO is used
  // when none was set.
  errno = 0;
  // The gcount test keeps the last partial block, which read() reports as a failure because it
  // reached the end of the file.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<size_t>(in.gcount()));
  }
  // Only reaching end of file on a stream that is not bad counts as complete; any other stop
  // records an error but keeps the bytes read so far.
  const bool complete = in.eof() && !in.bad();
  if (!complete) {
    result.readable = Expected<void>::Failure(
        ErrorKind::kCannotRead,
        "A f\xE1jl nem olvashat\xF3 v\xE9gig: " + std::string(path_text) +
            " (" + SystemErrorText(errno != 0 ? errno : EIO) + ")");
  }
  // On an incomplete read the unterminated last line is dropped, since it may have been cut off.
  result.lines = SplitLines(DecodeTextFile(bytes), !complete);
  return result;
}

SetupSettings ParseSetupLines(const std::vector<std::string>& lines) {
  SetupSettings settings;
  // A missing or empty first line keeps the default of 3 repeats.
  if (!lines.empty() && !lines[0].empty()) {
    // Each of the five texts is looked for; the last one found wins.
    for (char digit = '1'; digit <= '5'; ++digit) {
      if (Contains(lines[0], std::string(kShortTaskRepeatsLabel) + digit)) {
        settings.short_task_repeats = digit - '0';
      }
    }
  }
  if (lines.size() >= 2) {
    // Only these three spellings count; a mixed form such as "iGEN" leaves long names off.
    for (const char* value : {"igen", "Igen", "IGEN"}) {
      if (Contains(lines[1], std::string(kLongNamesLabel) + value)) {
        settings.long_names_enabled = true;
      }
    }
  }
  return settings;
}

SetupFileResult ReadSetupFile(std::string_view path_text) {
  SetupFileResult result;
  std::error_code error;
  // A missing file, or one whose existence cannot be checked, returns the defaults with no error.
  if (!std::filesystem::exists(NativePath(path_text), error)) return result;
  const ConfigFileText text = ReadConfigLines(path_text);
  // An unreadable file returns the defaults, so the lines read before the failure are not parsed.
  if (!text.readable) {
    result.read = text.readable;
    return result;
  }
  result.settings = ParseSetupLines(text.lines);
  result.station = ParseStationSetup(text.lines);
  return result;
}

StudentFileContent ParseStudentLines(const std::vector<std::string>& lines) {
  StudentFileContent content;
  if (lines.size() >= 1) content.last_work_path = lines[0];
  if (lines.size() >= 2) content.last_etalon_path = lines[1];
  if (lines.size() >= 3) content.sound_line = lines[2];
  if (lines.size() >= 4) content.marks_line = lines[3];
  return content;
}

void ApplySoundLine(std::string_view sound_line, bool file_exists,
                    StudentSettings& settings) {
  // The built-in sound word is tested before the file check, so it wins even when a file of that
  // name exists.
  if (sound_line == kDefaultSoundWord) {
    settings.key_sound_file.clear();
    settings.plain_beep = false;
  } else if (file_exists) {
    // A 300-character path keeps its first 255 characters.
    settings.key_sound_file =
        std::string(sound_line.substr(0, kMaxKeySoundPathLength));
    settings.plain_beep = false;
  } else {
    // key_sound_file is left untouched, so an earlier choice survives the fallback to the beep.
    settings.plain_beep = true;
  }
}

bool ShowAllMarksFor(std::string_view marks_line) {
  return marks_line != kHideMarksWord;
}

}  // namespace billora
