#pragma once
// The content the server currently hands out. The organiser edits the
// folder while the server runs; a change is picked up on the next look, and
// a folder that does not load leaves the last good content in service.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/expected.h"
#include "server/lib/content/content_bundle.h"
#include "server/lib/content/member_keyring.h"

namespace billora {

class ContentSource {
 public:
  // `refuse_walkthrough_contestants`: a content with the sample's
  // walkthrough contestants is refused (a server others reach).
  ContentSource(std::filesystem::path folder, std::string public_base,
                bool refuse_walkthrough_contestants = false);

  // Loads the folder; an error when it cannot be served.
  Expected<void> Load();

  // Reloads when a file of the folder was added, removed or changed since
  // the last load. An error: the new content was refused. Load and reload
  // run on one thread at a time.
  Expected<void> ReloadIfChanged();

  std::shared_ptr<const ContentBundle> Current() const;

  // Counts the contents put in service; read without a lock, so that a
  // thread keeping what it built from one content sees cheaply whether
  // that content is still current.
  std::uint64_t Generation() const {
    return generation_.load(std::memory_order_acquire);
  }

 private:
  std::string Fingerprint() const;
  Expected<void> Rebuild(std::string fingerprint);

  const std::filesystem::path folder_;
  const std::string public_base_;
  const bool refuse_walkthrough_contestants_;
  std::string fingerprint_;  // of the last attempt, good or bad
  MemberKeyring keyring_;
  std::vector<std::string> shown_notices_;  // of the last content served
  mutable std::mutex mutex_;
  std::shared_ptr<const ContentBundle> current_;
  std::atomic<std::uint64_t> generation_{0};
};

}  // namespace billora
