#pragma once
// Works and etalons saved by a word processor (.doc, .docx, .odt, ...): read
// the way the desktop reads them, through LibreOffice into the converted
// document and its screen lines.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/expected.h"
#include "engine/records/word_processor_work.h"
#include "tools/billora_eval/input_file.h"

namespace billora {

class OfficeWorker;

// A ZIP (docx, odt) or OLE2 (doc) document by its first bytes, or a
// word-processor extension (.doc .docx .odt .sxw .wpd, any case). An RTF
// file is not one, whatever its name: it is read directly.
bool IsWordProcessorDocument(const std::string& path);

// One LibreOffice for the run, started at the first document. Each document
// is converted in a folder of its own under a temporary folder that goes
// with this object.
class OfficeDocuments {
 public:
  // timeout_seconds > 0: the limit of one conversion (and at least of the
  // start); 0 keeps the worker's own limits.
  explicit OfficeDocuments(int timeout_seconds = 0);
  ~OfficeDocuments();
  OfficeDocuments(const OfficeDocuments&) = delete;
  OfficeDocuments& operator=(const OfficeDocuments&) = delete;

  // The converted document's text, as an RTF etalon is read. Errors are one
  // line.
  Expected<std::string> ReadEtalon(const std::string& path);
  // What the work's line table is rebuilt from (AnalyseConvertedWork).
  Expected<ConvertedWorkInput> ReadWork(const std::string& path);

 private:
  struct Conversion;
  Expected<Conversion> Convert(const std::string& path, const std::string& what,
                               const std::string& folder_name);

  int timeout_seconds_ = 0;
  std::filesystem::path temp_root_;
  std::unique_ptr<OfficeWorker> worker_;
};

}  // namespace billora
