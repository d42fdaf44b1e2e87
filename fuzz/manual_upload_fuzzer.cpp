// Any bytes as a stored package sent by hand, and as the path it was chosen
// from: unpacking fails cleanly or gives a preview that ends in "....", the
// name is the last line, the kind and ID come out of any path, and a
// receipt never lands outside the data folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/online/manual_upload.h"
#include "engine/online/upload_message.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const billora::ManualUploadTarget target =
      billora::ManualUploadTargetOf(bytes);
  Check(target.upload_id.size() <= (target.competition ? 6u : 11u));
  const std::filesystem::path root = "/data";
  for (const char* extension : {".dat", ".bak"}) {
    const std::filesystem::path receipt =
        billora::ManualReceiptFile(root, target.upload_id, extension);
    Check(receipt.empty() || receipt.parent_path() == root);
  }

  const billora::Expected<std::vector<std::string>> lines =
      billora::DescramblePackageLines(bytes);
  if (lines) {
    const std::string preview = billora::ManualUploadPreview(*lines);
    Check(preview.size() >= 4 && preview.ends_with("...."));
    Check(billora::UploadMessageText(*lines, false).size() >= lines->size());
  }
  return 0;
}
