/*
 * Turns stored result rows into the organiser's CSV text, cleaning each text cell with BoardText
 * and guarding it against being read as a formula before it is quoted.
 */
#include "server/lib/pages/board_csv.h"

#include "engine/text/csv.h"
#include "server/lib/pages/board_text.h"
#include "server/lib/pages/results_page.h"

namespace billora {
namespace {

// An absent figure leaves its cell empty rather than writing zero.
std::string NumberCell(const std::optional<std::int64_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

}  // namespace

std::string CsvTextCell(std::string_view text) {
  std::string cell = BoardText(text);
  // A spreadsheet may skip leading spaces (a tab or CR is one by now).
  const std::size_t first = cell.find_first_not_of(' ');
  // The apostrophe goes before any spaces, so " =1+2" becomes "' =1+2". An empty cell, or one of
  // only spaces, gets none.
  if (first != std::string::npos &&
      std::string_view("=+-@\t\r").find(cell[first]) !=
          std::string_view::npos) {
    cell.insert(0, 1, '\'');
  }
  return CsvField(cell);
}

std::string BoardCsv(const std::vector<ResultRow>& rows) {
  std::string csv =
      "\xEF\xBB\xBF"
      "Kategória,Helyezés,Név,Azonosító,Nyelv,Leütés,Hiba,Nettó leütés,"
      "Osztályzat,Leütés/perc,Perc,Jelölés,Ellenőrzés,Beküldött adatok,"
      "Feltöltve\r\n";
  const std::string* category = nullptr;
  std::int64_t place = 0;
  for (const ResultRow& row : rows) {
    const ResultRecord& r = row.record;
    // Rows arrive grouped by category, so the place restarts at 1 whenever the category changes:
    // categories A, A, B give places 1, 2, 1. The pointer refers into rows, which lives for the
    // whole loop.
    place = category != nullptr && *category == r.category ? place + 1 : 1;
    category = &r.category;
    csv += CsvTextCell(r.category) + ',' + std::to_string(place) + ',' +
           CsvTextCell(r.name) + ',' + CsvTextCell(r.upload_id) + ',' +
           CsvTextCell(LanguageLabel(r.language)) + ',' +
           NumberCell(r.keystrokes) + ',' + NumberCell(r.errors) + ',' +
           NumberCell(r.net_keystrokes) + ',' + NumberCell(r.grade) + ',' +
           NumberCell(r.speed) + ',' + NumberCell(r.minutes) + ',' +
           CsvTextCell(r.marks) + ',' +
           CsvTextCell(FiguresCheckLabel(r.figures_check)) + ',' +
           CsvTextCell(r.stated_figures) + ',' + CsvTextCell(row.uploaded_at) +
           "\r\n";
  }
  return csv;
}

}  // namespace billora
