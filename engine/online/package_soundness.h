#pragma once
// Whether a package may be used: each kind of package has its own rule,
// and the directory also drops its empty lines.

#include <string>
#include <vector>

#include "engine/online/package_codec.h"

namespace billora {

enum class PackageKind {
  kSettings,        // integer check line equal to the checksum
  kDirectory,       // integer check line, value not compared
  kContestantList,  // non-integer check line, or equal to the checksum
  kCopyText,        // non-integer check line, or equal to the checksum
};

bool IsSoundPackage(PackageKind kind, const PackageContent& content);

// The payload lines a kind works with: the directory drops empty lines,
// every other kind keeps them in place.
std::vector<std::string> UsablePayload(PackageKind kind,
                                       const PackageContent& content);

}  // namespace billora
