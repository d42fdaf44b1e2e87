/*
 * Turns the results register's TAB-separated CP1250 lines into UTF-8 CSV text and writes it beside
 * the register. RegisterCsv starts with the byte-order mark and the header row. It then splits
 * each non-blank line into at least six fields and converts each field to UTF-8.
 * AppendRegisterCsvRow adds the row, passing every cell through RegisterCsvCell.
 */
#include "engine/records/register_csv.h"

#include <iterator>

#include "engine/records/results_register.h"
#include "engine/text/cp1250.h"
#include "engine/text/csv.h"

namespace billora {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kRowEnd = "\r\n";
constexpr std::size_t kRegisterColumns = 6;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "-12", "+3" and "3,5" are plain numbers. "-", "1.", ".5" and "1e3" are not: a sign needs digits
// after it, a separator needs digits after it, and nothing may follow the number.
bool IsPlainNumber(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  const std::size_t digits_from = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  if (at == digits_from) return false;
  if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
    const std::size_t fraction_from = ++at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    if (at == fraction_from) return false;
  }
  return at == text.size();
}

bool StartsAFormula(std::string_view text) {
  if (text.empty()) return false;
  switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      // A plain number such as "-12", or the unknown-value mark, stays as it is; "-x" or "=1+1"
      // counts as a formula.
      return !IsPlainNumber(text) && text != kRegisterUnknown;
    default:
      return false;
  }
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  while (true) {
    const std::size_t tab = line.find('\t', from);
    // With no further tab, `tab - from` runs past the end and substr takes the rest, so the last
    // field is included. "a\t\tb" gives three fields, the middle one empty.
    fields.emplace_back(line.substr(from, tab - from));
    if (tab == std::string_view::npos) break;
    from = tab + 1;
  }
  if (fields.size() < kRegisterColumns) fields.resize(kRegisterColumns);
  return fields;
}

}  // namespace

void AppendRegisterCsvRow(const std::vector<std::string>& cells,
                          std::string& csv) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) csv += ',';
    csv += RegisterCsvCell(cells[i]);
  }
  csv += kRowEnd;
}

std::string RegisterCsvCell(std::string_view utf8) {
  std::string cell;
  // The check runs on the UTF-8 text before quoting, so the apostrophe ends up inside any quotes
  // CsvField adds.
  if (StartsAFormula(utf8)) cell += '\'';
  cell += utf8;
  return CsvField(cell);
}

std::string RegisterCsv(const std::vector<std::string>& register_lines) {
  std::string csv(kByteOrderMark);
  AppendRegisterCsvRow(
      {std::begin(kRegisterCsvColumns), std::end(kRegisterCsvColumns)}, csv);
  for (const std::string& line : register_lines) {
    // A blank or whitespace-only line makes no row.
    if (IsBlank(line)) continue;
    std::vector<std::string> cells = Fields(line);
    for (std::string& cell : cells) cell = Cp1250ToUtf8(cell);
    AppendRegisterCsvRow(cells, csv);
  }
  return csv;
}

std::filesystem::path RegisterCsvPath(
    const std::filesystem::path& register_path) {
  std::filesystem::path csv = register_path;
  csv.replace_extension(".csv");
  return csv;
}

Expected<WrittenRegisterCsv> WriteRegisterCsv(
    const std::filesystem::path& register_path,
    const std::filesystem::path& csv_path) {
  const Expected<std::vector<std::string>> read =
      ReadRegisterLines(register_path);
  // On a read failure the function returns before anything is written.
  if (!read) return read.failure();
  WrittenRegisterCsv result;
  // Stays set only while no line has content, so a register of blank lines or no lines counts as
  // empty. The CSV is still written, with its header row.
  result.empty = true;
  for (const std::string& line : *read) {
    if (!IsBlank(line)) result.empty = false;
  }
  const Expected<void> written =
      ReplaceFileDurably(csv_path, RegisterCsv(*read));
  if (!written) return written.failure();
  return result;
}

}  // namespace billora
