#pragma once
// Everything the server hands out unchanged until the content changes: the
// packages and lists built from one reading of the content folder.

#include <map>
#include <set>
#include <string>

#include "content/content.h"
#include "online/expected.h"

namespace billora {

struct Resource {
  std::string body;
  std::string content_type;
};

struct ContentBundle {
  std::map<std::string, Resource> resources;           // by request path
  std::map<std::string, std::string> category_labels;  // code to label, UTF-8
  std::set<std::string> contestant_ids;
  // Contestant ID to upload key (raw bytes): checks competition uploads.
  std::map<std::string, std::string> contestant_upload_keys;
};

inline constexpr std::string_view kPackageType = "application/octet-stream";
inline constexpr std::string_view kListType =
    "text/plain; charset=windows-1250";

class MemberKeyring;

// Builds every resource; member lines are sealed with the keyring's keys
// (member_sealing.h), which derives the keys of new members first.
Expected<ContentBundle> BuildBundle(const Content& content,
                                    MemberKeyring& keyring);

}  // namespace billora
