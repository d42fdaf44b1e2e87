#pragma once
// A results board as a CSV file for the organiser's spreadsheet: UTF-8 with
// a byte order mark (so that a spreadsheet does not guess a code page), one
// header row, then one row per result, RFC 4180 quoting and CR LF line ends.

#include <string>
#include <string_view>
#include <vector>

#include "server/lib/store/store.h"

namespace billora {

// `rows` as Store::AllResults gives them: by category, then in board order;
// the place counts from 1 in each category.
std::string BoardCsv(const std::vector<ResultRow>& rows);

// One text cell: BoardText, then a cell whose first character after any
// spaces is = + - or @ (which a spreadsheet would take for a formula) behind
// an apostrophe, then quoted when it holds a comma, a quote or a line end.
std::string CsvTextCell(std::string_view text);

}  // namespace billora
