#include "shell/word_processor_conversion.h"

namespace billora {

WordProcessorConversion ConvertWithWordProcessor(OfficeWorker& worker, const std::string& source,
                                                 const std::string& temp_folder) {
  (void)worker; (void)source; (void)temp_folder;
  return {};
}

bool CleanConvertedRtf(const std::string& file) { (void)file; return false; }

std::string OfficeFailureMessage(const OfficeError& error) { (void)error; return "Word RTF \r\n"; }

}  // namespace billora
