#include "engine/records/work_code_decoding.h"

#include <system_error>

#include "engine/records/work_code.h"
#include "engine/records/work_marker.h"
#include "engine/text/lines.h"

namespace billora {

namespace {

constexpr std::string_view kComputerTag = "Sz:";
constexpr std::string_view kComputerLabelRest = "\xE1m\xEDt\xF3g\xE9p";
constexpr std::string_view kUserTag = "F:";
constexpr std::string_view kUserLabelRest = "elhaszn\xE1l\xF3";
constexpr std::string_view kUserLabel = "Felhaszn\xE1l\xF3:";

void CutToLimit(std::string& text) {
  if (text.size() > kDecodingTextLength) text.resize(kDecodingTextLength);
}

// Puts `insertion` after the first letter of the first `tag`, so that "Sz:"
// becomes "Számítógép:".
void WidenLabel(std::string& text, std::string_view tag,
                std::string_view insertion) {
  const std::size_t at = text.find(tag);
  if (at == std::string::npos) return;
  text.insert(at + tag.size() - 1, insertion);
  CutToLimit(text);
}

std::string SpaceAfterFirstColon(std::string part) {
  const std::size_t colon = part.find(':');
  if (colon != std::string::npos) part.insert(colon + 1, 1, ' ');
  CutToLimit(part);
  return part;
}

}  // namespace

std::optional<WorkCodeParts> DecodeSelectedWorkCode(
    std::string_view selection) {
  // The mark must lie within the first 40 characters, but the code is read
  // whole before anything is cut: it is stored reversed, so cutting its end
  // would lose the start of the text and shift what remains by one.
  const std::size_t mark =
      selection.substr(0, kDecodingTextLength).find(kCodeMark);
  if (mark == std::string_view::npos) return std::nullopt;
  std::string_view code = selection.substr(mark + kCodeMark.size());
  code = code.substr(0, code.find_first_of("\r\n"));
  if (code.ends_with(' ')) code.remove_suffix(1);

  std::string text = DecodeWorkCode(code);
  CutToLimit(text);
  // The first "F:" is taken even when it lies inside the computer name.
  WidenLabel(text, kComputerTag, kComputerLabelRest);
  WidenLabel(text, kUserTag, kUserLabelRest);

  const std::size_t user = text.find(kUserLabel);
  WorkCodeParts parts;
  if (user == std::string::npos) {
    parts.computer = SpaceAfterFirstColon(std::move(text));
  } else {
    parts.computer = SpaceAfterFirstColon(text.substr(0, user));
    parts.user = SpaceAfterFirstColon(text.substr(user));
  }
  return parts;
}

WorkCodeDecodingResult DecodeWorkCodeSelection(std::string_view selection,
                                               bool daily_file_exists,
                                               bool daily_file_marked) {
  WorkCodeDecodingResult result;
  if (!daily_file_exists) return result;
  result.outcome = DecodingOutcome::kWarning;
  const std::optional<WorkCodeParts> parts = DecodeSelectedWorkCode(selection);
  if (!parts) {
    result.message = kSelectCodeWarning;
    return result;
  }
  if (daily_file_marked) {
    result.outcome = DecodingOutcome::kInformation;
  } else {
    result.message = kChangedInWordProcessor;
    result.message += kCrLf;
  }
  result.message += kCrLf;
  result.message += parts->computer;
  result.message += kCrLf;
  result.message += parts->user;
  return result;
}

WorkCodeDecodingResult DecodeWorkCodeSelection(
    std::string_view selection,
    const std::filesystem::path& shared_daily_file) {
  std::error_code error;
  const bool exists = std::filesystem::exists(shared_daily_file, error);
  return DecodeWorkCodeSelection(selection, exists,
                                 exists && HasWorkMarker(shared_daily_file));
}

}  // namespace billora
