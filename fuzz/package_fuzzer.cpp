// Any bytes as a downloaded package: inflating stays within its cap, the
// reading gives lines the writer takes back unchanged, and every caller's
// soundness rule and the directory split run on what comes out.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/online/directory_lists.h"
#include "engine/online/member_sealing.h"
#include "engine/online/package_codec.h"
#include "engine/online/package_soundness.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Small, so that a decompression bomb is cut off quickly.
constexpr std::size_t kFuzzInflateCap = 1u << 20;

void CheckContent(const billora::PackageContent& content) {
  // A plain line may hold any byte, but its stored form never a line end.
  for (const std::string& line : content.payload) {
    Check(billora::ScrambleLine(line).find_first_of("\r\n") ==
          std::string::npos);
  }
  Check(!content.check_matches || content.check_is_integer);

  // What was read is written back to the same lines and checksum.
  const billora::Expected<std::string> text =
      billora::EncodePackageText(content.payload);
  if (text) {
    const billora::PackageContent again = billora::DecodePackageText(*text);
    Check(again.payload == content.payload);
    Check(again.checksum == content.checksum && again.check_matches);
  }

  for (const billora::PackageKind kind :
       {billora::PackageKind::kSettings, billora::PackageKind::kDirectory,
        billora::PackageKind::kContestantList,
        billora::PackageKind::kCopyText}) {
    billora::IsSoundPackage(kind, content);
    const std::vector<std::string> usable =
        billora::UsablePayload(kind, content);
    Check(usable.size() <= content.payload.size());
  }
  const billora::DirectoryLists lists = billora::SplitDirectory(
      billora::UsablePayload(billora::PackageKind::kDirectory, content));
  Check(lists.school_list.size() + lists.member_list.size() <=
        content.payload.size());

  // Member lines of a directory someone else made: the header is only
  // parsed (deriving with its limits is the sign-in's slow step), the
  // lines are opened with a fixed key.
  billora::ParseMemberHeaderLine(lists.member_list_header);
  static const billora::MemberKey key = [] {
    billora::MemberSealing sealing;
    sealing.opslimit = 1;
    sealing.memlimit = 8192;
    return *billora::DeriveMemberKey(sealing, "PK00000001");
  }();
  for (const std::string& line : lists.member_list) {
    billora::OpenMemberLine(key, line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const billora::Expected<billora::PackageContent> package =
      billora::DecodePackage(bytes, kFuzzInflateCap);
  Check(package.has_value() != !package.error().empty());
  if (package) CheckContent(*package);
  // The same bytes as an already inflated text.
  CheckContent(billora::DecodePackageText(bytes));
  return 0;
}
