#pragma once
// Everything the server hands out unchanged until the content changes: the
// packages and lists built from one reading of the content folder.

#include <array>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/expected.h"
#include "server/lib/content/content.h"

namespace billora {

struct Resource {
  std::string body;
  std::string content_type;
};

// A served copy text as the client's evaluation compares against it: the
// etalon text and stream AnalyseDownloadedText makes of its payload lines
// (both the same at every typing width). CP1250.
struct ServedEtalon {
  std::string editor_text;
  std::string stream;
};

struct ContentBundle {
  std::map<std::string, Resource> resources;  // by request path
  // Resources answered 404 until a time: the contestant list before the
  // competition opens.
  std::map<std::string, std::chrono::system_clock::time_point> withheld_until;
  std::map<std::string, std::string> category_labels;  // code to label, UTF-8
  std::map<std::string, int> category_minutes;  // code (UTF-8) to minutes
  // Every copy text served, by ServedTextKey; the practice texts' keys of
  // each language (TextLanguage order).
  std::map<std::string, ServedEtalon> served_texts;
  std::array<std::vector<std::string>, kLanguageCount> practice_text_keys;
  std::set<std::string> contestant_ids;
  // Contestant ID to upload key (raw bytes): checks competition uploads.
  std::map<std::string, std::string> contestant_upload_keys;
  // What the organiser should know about this content (one line each, for
  // standard error): guessable member IDs, a key file not used.
  std::vector<std::string> notices;
  // Member keys not in member-keys.txt, derived while building.
  std::size_t member_keys_derived = 0;
};

inline constexpr std::string_view kPackageType = "application/octet-stream";
inline constexpr std::string_view kListType =
    "text/plain; charset=windows-1250";
inline constexpr std::string_view kPageType = "text/html; charset=utf-8";

class MemberKeyring;

// Builds every resource; member lines are sealed with the keys of
// member-keys.txt or, for members missing there, with keys the keyring
// derives (member_sealing.h), each line under a fresh nonce.
Expected<ContentBundle> BuildBundle(const Content& content,
                                    MemberKeyring& keyring);

}  // namespace billora
