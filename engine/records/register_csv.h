#pragma once
// The results register as a CSV file that a spreadsheet opens as it is:
// UTF-8 with a byte-order mark, a header row, one row per result line,
// RFC 4180 quoting and CR LF row ends.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/records/durable_file.h"

namespace billora {

// The header row's cells (UTF-8).
inline constexpr std::string_view kRegisterCsvColumns[] = {
    "N\xC3\xA9v",    "Munkahely",       "Sz\xC3\xBCl. \xC3\xA9v",
    "Brutt\xC3\xB3", "Hibasz\xC3\xA1m", "Nett\xC3\xB3 le\xC3\xBCt\xC3\xA9s"};

// One UTF-8 cell as it goes into the file. A cell that a spreadsheet would
// run as a formula (it starts with "=", "+", "-", "@", TAB or CR) gets a
// leading apostrophe; a plain number (an optional sign, digits, at most one
// decimal point or comma) and the register's "-" for an unknown value are
// no formulas and stay as they are. A cell holding a comma, a quote or a
// line break is put in quotes, its quotes doubled.
std::string RegisterCsvCell(std::string_view utf8);

// Appends one row of UTF-8 cells to `csv`, comma-separated, each cell as
// RegisterCsvCell makes it, ended by CR LF.
void AppendRegisterCsvRow(const std::vector<std::string>& cells,
                          std::string& csv);

// The CSV text of the register's lines (CP1250, TAB-separated): the header
// row, then one row per line that is not blank, with at least the six
// columns (a short line gets empty cells; extra fields are kept).
std::string RegisterCsv(const std::vector<std::string>& register_lines);

// The CSV file beside the register: its name with ".csv" for its extension.
std::filesystem::path RegisterCsvPath(
    const std::filesystem::path& register_path);

// Reads the register and replaces the CSV file beside it in one step; on
// an error nothing was written. `empty` is set when the register has no
// result line (the file is still written, with its header row).
struct WrittenRegisterCsv {
  bool empty = false;
};
Expected<WrittenRegisterCsv> WriteRegisterCsv(
    const std::filesystem::path& register_path,
    const std::filesystem::path& csv_path);

}  // namespace billora
