/*
 * Turns the two check-line flags of a decoded package into a yes or no for each package kind, and
 * gives the directory its payload without empty lines.
 */
#include "engine/online/package_soundness.h"

namespace billora {

bool IsSoundPackage(PackageKind kind, const PackageContent& content) {
  switch (kind) {
    case PackageKind::kSettings:
      return content.check_is_integer && content.check_matches;
    case PackageKind::kDirectory:
      return content.check_is_integer;
    case PackageKind::kContestantList:
    case PackageKind::kCopyText:
      // For these kinds a non-integer check line passes; only an integer that differs from the
      // checksum fails.
      return !content.check_is_integer || content.check_matches;
  }
  // Reached only for a value outside the listed kinds, which is then treated as unsound.
  return false;
}

std::vector<std::string> UsablePayload(PackageKind kind,
                                       const PackageContent& content) {
  if (kind != PackageKind::kDirectory) return content.payload;
  std::vector<std::string> lines;
  for (const std::string& line : content.payload) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace billora
