#pragma once
// A document from the word processor brought into the program: converted to
// RTF by LibreOffice, with the facts the work rules look at and, for the
// layout check, the lines as the document renders them.

#include <string>
#include <vector>

#include "engine/base/expected.h"
#include "engine/shell/office_worker.h"

namespace billora {

struct WordProcessorConversion {
  // The document was opened, saved and closed; else why not.
  Expected<void> converted;
  std::string version_name;  // WordVersionName: the office's version text
  bool newer = true;         // NewerWord (always true for LibreOffice)
  int margins_sum_points =
      0;  // DocMarginsSum: left + right margin, points (rounded)
  bool courier_document = false;  // CourierDocument
  std::vector<std::string>
      header_lines;  // HeaderMemo, CP1250, header text cut at every char < 32
  bool header_found = false;  // CleanConvertedRtf found "\header "
  // Made in temp_folder: "tmp.rtf" (the converted document) and "tmp2.rtf" (its
  // twin with the first "\header " removed). Unless courier_document: "tmp.txt"
  // (CP1250, CR LF) = layout_lines.
  std::vector<std::string>
      layout_lines;  // the rendered lines (PDF + pdftotext -layout), body lines
                     // first, then the page-header lines once at the end
};

// ConvertWithWordProcessor: source -> temp_folder + "tmp.rtf" (+ twin, +
// tmp.txt). temp_folder ends in "/".
WordProcessorConversion ConvertWithWordProcessor(
    OfficeWorker& worker, const std::string& source,
    const std::string& temp_folder);

// CleanConvertedRtf: writes the file's "2.rtf" twin (name less its last 4 chars
// + "2.rtf") with the first "\header " (after the first char) removed; true
// when it was found. False also when unreadable.
bool CleanConvertedRtf(const std::string& file);

// The user-facing message for a failure (CP1250), e.g. "Word RTF " + a
// Hungarian reason line; "Word RTF " alone for a kind the office does not give.
std::string OfficeFailureMessage(const Error& error);

}  // namespace billora
