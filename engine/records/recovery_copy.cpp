/*
 * Writes, reads, moves and removes the recovery copy of a work in progress, kept as a pair of
 * files: the RTF itself and a companion with the same stem and the info extension. The companion
 * is plain text with the kind word and the save time on its first two lines, then one "name=value"
 * line per field. RecoveryInfoText produces that text and ParseRecoveryInfo reads it back.
 * WriteRecoveryCopy replaces the companion before the RTF, and ReadRecoveryCopy needs only the
 * RTF, falling back to an empty companion. AdoptRecoveryCopy uses both to move a copy from one
 * path to another.
 */
#include "engine/records/recovery_copy.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/records/work_marker.h"
#include "engine/shell/safe_names.h"

namespace billora {
namespace {

// These key names are the companion's stored format. Renaming one makes existing copies lose that
// field, because the parser skips names it does not know.
constexpr char kCompetitionWord[] = "verseny";
constexpr char kPracticeWord[] = "gyakorlas";
constexpr char kStudentKey[] = "tanulo";
constexpr char kClassKey[] = "osztaly";
constexpr char kMonogramKey[] = "monogram";
constexpr char kTitleKey[] = "fejlec";
constexpr char kHeaderKey[] = "fejlecsor";
constexpr char kEtalonKey[] = "etalon";
constexpr char kTimedKey[] = "idore";
constexpr char kCorrectionKey[] = "javitobillentyuk";
constexpr char kOnlineKey[] = "internetes";
constexpr char kSeriesKey[] = "feladatsor";
constexpr char kKeptKey[] = "megtartott_sorok";
constexpr char kElapsedKey[] = "eltelt_ms";
constexpr char kMarginsKey[] = "margok";
constexpr char kLimitKey[] = "stopper_perc";
constexpr char kKeystrokesKey[] = "leutes";
constexpr char kCorrectionsKey[] = "javitas";
constexpr char kTextPathKey[] = "szoveg";
constexpr char kTextLetterKey[] = "szoveg_betu";
constexpr char kTextNumberKey[] = "szoveg_szam";
constexpr char kLanguageKey[] = "nyelv";
constexpr char kCategoryKey[] = "kategoria";
constexpr char kSenderKey[] = "felado";
constexpr char kWriterKey[] = "nev";
constexpr char kWorkCodeKey[] = "munkakod";
constexpr char kUploadIdKey[] = "feltoltes_azonosito";
constexpr char kDownloadTimeKey[] = "letoltve";
constexpr char kTimeDigitsKey[] = "idojegyek";
constexpr char kDownloadMsKey[] = "letoltve_ms";
constexpr char kPracticeTitleKey[] = "gyakorlat";

// The companion sits beside the copy: the same path with its extension replaced.
std::filesystem::path InfoPath(const std::filesystem::path& path) {
  std::filesystem::path info = path;
  info.replace_extension(kRecoveryInfoExtension);
  return info;
}

}  // namespace

// The folder is joined by plain concatenation, so it must already end with a path separator.
std::string RecoveryFilePath(std::string_view folder) {
  if (folder.empty()) return {};
  return std::string(folder) + kRecoveryFileName;
}

std::string OwnRecoveryFilePath(std::string_view folder,
                                std::string_view monogram) {
  if (folder.empty()) return {};
  std::string name(kRecoveryFileName);
  const std::size_t dot = name.rfind('.');
  // An underscore and the SafeNameComponent form of the monogram go before the last dot, so the
  // extension is kept. The name constant contains a dot, so `dot` is never npos.
  name.insert(dot, "_" + SafeNameComponent(monogram));
  return std::string(folder) + name;
}

bool WrittenBy(const RecoveryInfo& info, std::string_view student_name,
               std::string_view student_class) {
  // A copy with neither a name nor a class matches every student.
  if (info.student_name.empty() && info.student_class.empty()) return true;
  return info.student_name == student_name &&
         info.student_class == student_class;
}

std::string RecoveryInfoText(const RecoveryInfo& info) {
  // The kind word and the save time come first, without keys, on the two lines ParseRecoveryInfo
  // reads by position.
  std::string text =
      std::string(info.competition ? kCompetitionWord : kPracticeWord) +
      "\r\n" + info.saved_at + "\r\n";
  auto add = [&text](const char* name, const std::string& value) {
    text += std::string(name) + "=" + value + "\r\n";
  };
  add(kStudentKey, info.student_name);
  add(kClassKey, info.student_class);
  add(kMonogramKey, info.monogram);
  add(kTitleKey, info.title);
  // Each header line is written under the same key on its own line, and reading appends them back
  // in the same order.
  for (const std::string& line : info.header_lines) add(kHeaderKey, line);
  add(kEtalonKey, info.etalon_path);
  add(kTimedKey, info.timed ? "1" : "0");
  add(kCorrectionKey, info.correction_keys ? "1" : "0");
  add(kOnlineKey, info.online_text ? "1" : "0");
  add(kSeriesKey, info.task_series ? "1" : "0");
  add(kKeptKey, std::to_string(info.kept_lines));
  add(kElapsedKey, std::to_string(info.elapsed_ms));
  add(kLimitKey, std::to_string(info.time_limit_minutes));
  // The copy is read back under whatever locale the program then runs in, so
  // the figures are written and read without one.
  char margins[64];
  char* end = margins;
  // The first number may use all but one byte, so the separating space always fits. Fixed notation
  // with two decimals writes margins of 2.5 and 2.0 as "2.50 2.00".
  end = std::to_chars(end, margins + sizeof margins - 1, info.left_margin_cm,
                      std::chars_format::fixed, 2)
            .ptr;
  *end++ = ' ';
  end = std::to_chars(end, margins + sizeof margins, info.right_margin_cm,
                      std::chars_format::fixed, 2)
            .ptr;
  add(kMarginsKey, std::string(margins, end));
  add(kKeystrokesKey, std::to_string(info.keystrokes));
  add(kCorrectionsKey, std::to_string(info.corrections));
  // The download fields are written only for a downloaded text; for any other work they keep their
  // defaults when read back.
  if (info.online_text) {
    const RecoveredOnlineText& online = info.online;
    add(kTextPathKey, online.text_path);
    add(kTextLetterKey, std::string(1, online.text_letter));
    add(kTextNumberKey, std::to_string(online.text_number));
    add(kLanguageKey, std::to_string(online.language));
    add(kCategoryKey, online.category_code);
    add(kSenderKey, online.sender_address);
    add(kWriterKey, online.writer_name);
    add(kWorkCodeKey, online.work_code);
    add(kUploadIdKey, online.upload_id);
    add(kDownloadTimeKey, online.download_time_text);
    add(kTimeDigitsKey, online.time_digits);
    add(kDownloadMsKey, std::to_string(online.download_milliseconds));
    add(kPracticeTitleKey, online.practice_title);
  }
  return text;
}

RecoveryInfo ParseRecoveryInfo(std::string_view text) {
  RecoveryInfo info;
  const std::vector<std::string> lines = CompleteLines(text);
  // A missing or unreadable companion counts as a competition work: when
  // in doubt the text is not handed back.
  info.competition = lines.empty() || lines[0] != kPracticeWord;
  // The second line is taken as the save time whatever it holds. From the third line on, each line
  // is split at its first '=', so a value may itself contain '='.
  if (lines.size() > 1) info.saved_at = lines[1];
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::size_t equals = line.find('=');
    // Lines without '=' are passed over, and so are names not listed below.
    if (equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    // Number fields go through atoi, so text that is not a number reads as 0. Elapsed time, time
    // limit and corrections are kept non-negative and the language is clamped to 0–2. Keystrokes
    // stay as written, because a negative count marks a copy that kept none. The text letter is
    // taken only from a one-character value.
    if (name == kStudentKey)
      info.student_name = value;
    else if (name == kClassKey)
      info.student_class = value;
    else if (name == kMonogramKey)
      info.monogram = value;
    else if (name == kTitleKey)
      info.title = value;
    else if (name == kHeaderKey)
      info.header_lines.push_back(value);
    else if (name == kEtalonKey)
      info.etalon_path = value;
    else if (name == kTimedKey)
      info.timed = value == "1";
    else if (name == kCorrectionKey)
      info.correction_keys = value == "1";
    else if (name == kOnlineKey)
      info.online_text = value == "1";
    else if (name == kSeriesKey)
      info.task_series = value == "1";
    else if (name == kKeptKey)
      info.kept_lines = std::atoi(value.c_str());
    else if (name == kElapsedKey)
      info.elapsed_ms = std::max(0LL, std::atoll(value.c_str()));
    else if (name == kLimitKey)
      info.time_limit_minutes = std::max(0, std::atoi(value.c_str()));
    else if (name == kKeystrokesKey)
      info.keystrokes = std::atoi(value.c_str());
    else if (name == kCorrectionsKey)
      info.corrections = std::max(0, std::atoi(value.c_str()));
    else if (name == kTextPathKey)
      info.online.text_path = value;
    else if (name == kTextLetterKey && value.size() == 1)
      info.online.text_letter = value[0];
    else if (name == kTextNumberKey)
      info.online.text_number = std::atoi(value.c_str());
    else if (name == kLanguageKey)
      info.online.language = std::clamp(std::atoi(value.c_str()), 0, 2);
    else if (name == kCategoryKey)
      info.online.category_code = value;
    else if (name == kSenderKey)
      info.online.sender_address = value;
    else if (name == kWriterKey)
      info.online.writer_name = value;
    else if (name == kWorkCodeKey)
      info.online.work_code = value;
    else if (name == kUploadIdKey)
      info.online.upload_id = value;
    else if (name == kDownloadTimeKey)
      info.online.download_time_text = value;
    else if (name == kTimeDigitsKey)
      info.online.time_digits = value;
    else if (name == kDownloadMsKey)
      info.online.download_milliseconds = std::atoi(value.c_str());
    else if (name == kPracticeTitleKey)
      info.online.practice_title = value;
    else if (name == kMarginsKey) {
      double left = 0, right = 0;
      const char* first = value.data();
      const char* last = value.data() + value.size();
      const auto read_left = std::from_chars(first, last, left);
      const char* second = read_left.ptr;
      while (second != last && *second == ' ') ++second;
      const auto read_right = std::from_chars(second, last, right);
      // Both numbers must parse, be separated by at least one space and be positive. "2.50 2.00"
      // gives 2.5 and 2.0, while "2.50" alone or "0 2" leaves the default margins.
      if (read_left.ec == std::errc() && read_right.ec == std::errc() &&
          second != read_left.ptr && left > 0 && right > 0) {
        info.left_margin_cm = left;
        info.right_margin_cm = right;
      }
    }
  }
  return info;
}

Expected<void> WriteRecoveryCopy(const std::filesystem::path& path,
                                 std::string_view rtf,
                                 const RecoveryInfo& info) {
  // The companion first: a copy is never paired with an older kind of work
  // that would let a competition text be offered back.
  Expected<void> written =
      ReplaceFileDurably(InfoPath(path), RecoveryInfoText(info));
  // If the companion cannot be replaced, the RTF is left untouched, so the older pair stays
  // matched.
  if (!written.ok()) return written;
  return ReplaceFileDurably(path, rtf);
}

std::optional<RecoveredWork> ReadRecoveryCopy(
    const std::filesystem::path& path) {
  Expected<std::string> document = ReadWholeFile(path);
  // Only the RTF decides whether a copy exists: a missing or non-RTF document gives nullopt even
  // when a companion is present.
  if (!document || !IsRtfBytes(*document)) return std::nullopt;
  RecoveredWork work;
  work.rtf = std::move(*document);
  const Expected<std::string> info = ReadWholeFile(InfoPath(path));
  // A missing companion is parsed as empty text, which marks the work as a competition.
  work.info = info ? ParseRecoveryInfo(*info) : ParseRecoveryInfo({});
  return work;
}

void DeleteRecoveryCopy(const std::filesystem::path& path) {
  // The error_code overloads keep a missing file or a failed removal from throwing, and the
  // outcome is ignored.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  std::filesystem::remove(InfoPath(path), ignored);
}

bool AdoptRecoveryCopy(const std::filesystem::path& from,
                       const std::filesystem::path& to) {
  if (from.empty() || to.empty() || from == to) return false;
  // A readable copy already at `to` is never overwritten.
  if (ReadRecoveryCopy(to)) return false;
  std::optional<RecoveredWork> work = ReadRecoveryCopy(from);
  if (!work) return false;
  if (!WriteRecoveryCopy(to, work->rtf, work->info).ok()) return false;
  // The copy is removed from `from` only after the write succeeded, so a failed write leaves it
  // where it was.
  DeleteRecoveryCopy(from);
  return true;
}

}  // namespace billora
