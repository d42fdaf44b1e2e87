/*
 * Reads what a result upload says about its writing from the submission's name field and message.
 * AnalyseUpload sets the kind from the page and the name field's first character, takes the name
 * line from the message's last non-blank line or else the name field, reads marks and minutes from
 * the line above it, and searches the opening lines for the result line. The scanners work on
 * views into the submission; the facts hold copies.
 */
#include "server/lib/uploads/upload_analysis.h"

#include <array>
#include <charconv>
#include <vector>

#include "engine/online/no_ekezet.h"
#include "engine/online/upload_channel.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

constexpr std::size_t kMaxUploadIdLength = 32;
constexpr std::array<std::string_view, 3> kLanguages = {"magyar", "angol",
                                                        "nemet"};
// The preliminary result stands near the top of the package.
constexpr std::size_t kFiguresSearchLines = 20;

// Splits at CR LF, a lone CR or a lone LF, one break each, so "a\r\n\r\nb" gives "a", "", "b"; a
// final line end adds no empty line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Reads a non-negative decimal at the start of `text`, after spaces.
std::optional<long long> TakeNumber(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // Spaces are dropped from `text` even when no number follows. A leading '-' would be read by
  // from_chars, so a negative value is refused here, an overflow fails with out_of_range, and on
  // failure nothing more is consumed.
  long long value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || value < 0) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::string_view KindName(UploadKind kind) {
  switch (kind) {
    case UploadKind::kShort:
      return "short";
    case UploadKind::kManual:
      return "manual";
    case UploadKind::kTest:
      return "test";
    case UploadKind::kFull:
      break;
  }
  return "full";
}

std::optional<NameLine> ParseNameLine(std::string_view text) {
  for (std::size_t open = text.find(" ("); open != std::string_view::npos;
       open = text.find(" (", open + 1)) {
    const std::size_t close = text.find(')', open + 2);
    // No ')' after this " (" means none after any later one either, so the search stops.
    if (close == std::string_view::npos) return std::nullopt;
    NameLine line;
    line.upload_id = std::string(text.substr(open + 2, close - open - 2));
    // The ID must be 1 to 32 characters without a space or '('; otherwise the next " (" is tried,
    // and its student then takes in the earlier one.
    if (line.upload_id.empty() || line.upload_id.size() > kMaxUploadIdLength ||
        line.upload_id.find_first_of(" (") != std::string::npos) {
      continue;
    }
    std::string_view rest = text.substr(close + 1);
    if (rest.starts_with("-v-")) {
      line.competition = true;
      rest.remove_prefix(3);
    } else if (rest.starts_with("-")) {
      rest.remove_prefix(1);
    } else {
      continue;
    }
    // "Nagy Bálint (VA1234)-v-magyar-FELN" gives student "Nagy Bálint", ID "VA1234", competition,
    // "magyar" and category "FELN"; the category may be empty.
    for (const std::string_view language : kLanguages) {
      if (rest.starts_with(language) && rest.size() > language.size() &&
          rest[language.size()] == '-') {
        line.language = std::string(language);
        line.category = std::string(rest.substr(language.size() + 1));
        line.student = std::string(text.substr(0, open));
        return line;
      }
    }
  }
  return std::nullopt;
}

std::string WriterOf(const NameLine& line) {
  const std::string field = Cp1250ToUtf8(
      SetNoEkezet(Utf8ToCp1250("_" + line.student + " (" + line.upload_id +
                               ")" + (line.competition ? "-v-" : "-") +
                               line.language + "-" + line.category),
                  kUploadNameLength));
  // A line too long to keep its student whole keeps its end: the field
  // itself is then what all uploads share.
  if (!field.starts_with("_")) return field;
  // The part after "_" is parsed again; if it no longer parses, the whole field is the writer.
  const std::optional<NameLine> cut = ParseNameLine(field.substr(1));
  return cut ? cut->student : field;
}

std::optional<ResultFigures> ParseResultFigures(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(colon + 1);
  ResultFigures figures;
  const auto net = TakeNumber(rest);
  if (!net) return std::nullopt;
  // Spaces may stand before '(' and each number, but not before '/', ')' or ','; text after the
  // speed is ignored. "Nettó leütés: 250 (260/2), 250 leütés percenként" gives net 250, total 260,
  // errors 2, speed 250.
  while (TakeChar(rest, ' ')) {
  }
  if (!TakeChar(rest, '(')) return std::nullopt;
  const auto total = TakeNumber(rest);
  if (!total || !TakeChar(rest, '/')) return std::nullopt;
  const auto errors = TakeNumber(rest);
  if (!errors || !TakeChar(rest, ')') || !TakeChar(rest, ',')) {
    return std::nullopt;
  }
  const auto speed = TakeNumber(rest);
  if (!speed) return std::nullopt;
  figures.net_keystrokes = *net;
  figures.keystrokes = *total;
  figures.errors = *errors;
  figures.speed = *speed;
  return figures;
}

UploadFacts AnalyseUpload(const Submission& submission) {
  UploadFacts facts;
  std::string_view name = submission.name;
  // A test page upload gets only its kind.
  if (submission.page == UploadPage::kTest) {
    facts.kind = UploadKind::kTest;
    return facts;
  }
  if (name.starts_with("_")) {
    facts.kind = UploadKind::kShort;
    name.remove_prefix(1);
  } else if (name.starts_with("-")) {
    facts.kind = UploadKind::kManual;
    name.remove_prefix(1);
  }

  const std::vector<std::string_view> lines = Lines(submission.message);
  std::vector<std::string_view> filled;
  for (const std::string_view line : lines) {
    if (!TrimSpaces(line).empty()) filled.push_back(line);
  }
  // The message's last line is the name line with its accents; the field
  // lost them and may have been shortened.
  if (facts.kind != UploadKind::kShort && !filled.empty()) {
    facts.name_line = ParseNameLine(TrimSpaces(filled.back()));
    if (facts.name_line && filled.size() >= 2) {
      std::string_view marks_line = TrimSpaces(filled[filled.size() - 2]);
      // Capitals, digits and a final 'p': "LX10p" gives marks "LX" and 10 minutes, "10p" empty
      // marks and 10 minutes; a line like "ab10p" sets neither.
      if (marks_line.ends_with("p")) {
        marks_line.remove_suffix(1);
        std::size_t digits = marks_line.size();
        while (digits > 0 && marks_line[digits - 1] >= '0' &&
               marks_line[digits - 1] <= '9') {
          --digits;
        }
        std::string_view marks = marks_line.substr(0, digits);
        std::string_view number = marks_line.substr(digits);
        bool letters = true;
        for (const char c : marks) letters = letters && c >= 'A' && c <= 'Z';
        if (letters) {
          facts.marks = std::string(marks);
          if (!number.empty()) facts.minutes = TakeNumber(number);
        }
      }
    }
  }
  // A short upload, or a message whose last filled line is no name line, falls back to the name
  // field without its prefix.
  if (!facts.name_line) facts.name_line = ParseNameLine(TrimSpaces(name));

  // Blank lines count toward the 20; a line holding the phrase, accented or not, that does not
  // parse is passed over.
  for (std::size_t i = 0; i < lines.size() && i < kFiguresSearchLines; ++i) {
    const std::string_view line = lines[i];
    if (line.find("leütés percenként") == std::string_view::npos &&
        line.find("leutes percenkent") == std::string_view::npos) {
      continue;
    }
    facts.figures = ParseResultFigures(line);
    if (facts.figures) break;
  }
  return facts;
}

}  // namespace billora
