/*
 * Keeps the content bundle the server hands out and replaces it only after a changed folder loads,
 * passes its checks and builds. Load and ReloadIfChanged both lead to Rebuild. Rebuild records the
 * folder's fingerprint, reads the folder through LoadContent, may refuse walkthrough contestants,
 * builds the bundle with the shared keyring, prints notices, then swaps the bundle in under the
 * mutex and raises the generation. Readers call Current for a shared pointer that keeps its bundle
 * alive after later swaps. Fingerprint, Rebuild and their fields are used without the lock, so
 * loads must not overlap.
 */
#include "server/lib/content/content_source.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#include "server/lib/content/content_loader.h"
#include "server/lib/content/walkthrough_contestants.h"

namespace billora {

namespace fs = std::filesystem;

ContentSource::ContentSource(fs::path folder, std::string public_base,
                             bool refuse_walkthrough_contestants)
    : folder_(std::move(folder)),
      public_base_(std::move(public_base)),
      refuse_walkthrough_contestants_(refuse_walkthrough_contestants) {}

// Rebuilds whatever the stored fingerprint holds, so the first call always reads the folder.
Expected<void> ContentSource::Load() { return Rebuild(Fingerprint()); }

Expected<void> ContentSource::ReloadIfChanged() {
  std::string fingerprint = Fingerprint();
  // fingerprint_ also records failed attempts, so a broken folder is reported once and read again
  // only after another edit.
  if (fingerprint == fingerprint_) return {};
  return Rebuild(std::move(fingerprint));
}

std::shared_ptr<const ContentBundle> ContentSource::Current() const {
  std::lock_guard lock(mutex_);
  return current_;
}

// Each entry is "path|size|mtime", and directories count size 0. Adding, removing, resizing or
// touching any file changes the string. An iteration error ends the walk early and gives a shorter
// fingerprint.
std::string ContentSource::Fingerprint() const {
  std::vector<std::string> entries;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder_, error), end;
       !error && it != end; it.increment(error)) {
    std::error_code ignored;
    const auto size = it->is_regular_file(ignored) ? it->file_size(ignored) : 0;
    const auto time = it->last_write_time(ignored).time_since_epoch().count();
    entries.push_back(it->path().string() + "|" + std::to_string(size) + "|" +
                      std::to_string(time));
  }
  // Sorted because the directory iteration order is unspecified, so an unchanged folder gives an
  // identical string.
  std::sort(entries.begin(), entries.end());
  std::string fingerprint;
  for (const std::string& entry : entries) fingerprint += entry + "\n";
  return fingerprint;
}

Expected<void> ContentSource::Rebuild(std::string fingerprint) {
  // Stored before loading so that a refused folder is not rebuilt at every poll.
  fingerprint_ = std::move(fingerprint);
  Expected<Content> content = LoadContent(folder_, public_base_);
  // An early return leaves current_ as it was, so the last good content stays in service.
  if (!content) return content.failure();
  if (refuse_walkthrough_contestants_) {
    const std::vector<std::string> walkthrough =
        WalkthroughContestants(*content);
    if (!walkthrough.empty()) {
      std::string ids;
      for (const std::string& id : walkthrough) {
        ids += (ids.empty() ? "" : ", ") + id;
      }
      return Error{
          ErrorKind::kInvalid,
          "contestants.txt: " + ids +
              " of the sample content sign in with the walkthrough "
              "passwords printed in the READMEs; a server others reach "
              "starts from a content folder of its own (billora-pack "
              "new-content), or is given --allow-sample-contestants"};
    }
  }
  // keyring_ is the same member on every rebuild, so its state carries from one content to the
  // next.
  Expected<ContentBundle> bundle = BuildBundle(*content, keyring_);
  if (!bundle) return bundle.failure();
  // Each notice once while it holds, not at every reload.
  for (const std::string& notice : bundle->notices) {
    // A notice is printed only if the last served content lacked it. A notice that disappears and
    // later returns is printed again.
    if (std::find(shown_notices_.begin(), shown_notices_.end(), notice) ==
        shown_notices_.end()) {
      std::fprintf(stderr, "billora-server: %s\n", notice.c_str());
    }
  }
  shown_notices_ = bundle->notices;
  if (bundle->member_keys_derived > 0) {
    std::fprintf(stderr,
                 "billora-server: %zu member keys derived, not found in "
                 "member-keys.txt; billora-pack seal-members CONTENT-FOLDER "
                 "stores them for the next start\n",
                 bundle->member_keys_derived);
  }
  // Built outside the lock so that Current only waits for the pointer swap.
  auto built = std::make_shared<const ContentBundle>(std::move(*bundle));
  std::lock_guard lock(mutex_);
  current_ = std::move(built);
  // Raised after current_ is replaced, so a thread that sees the new count and then calls Current
  // gets this bundle or a later one.
  generation_.fetch_add(1, std::memory_order_release);
  return {};
}

}  // namespace billora
