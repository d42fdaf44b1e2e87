/*
 * Builds a ContentBundle from one loaded Content, storing each package, list and page under its
 * request path with a content type. The first package that fails to build stops the whole build
 * with an error prefixed by what it held. Member lines are sealed with keys the keyring prepares,
 * reusing stored keys only when their argon2id limits match. Contestant lines are split into
 * buckets, each bucket getting its own package, and they are withheld until the competition opens
 * when an opening time is set. Every copy text also yields an etalon, stored under its
 * ServedTextKey.
 */
#include "server/lib/content/content_bundle.h"

#include <algorithm>

#include "engine/online/contestant_list.h"
#include "engine/online/downloaded_text.h"
#include "engine/online/package_codec.h"
#include "engine/online/served_text.h"
#include "engine/text/cp1250.h"
#include "server/lib/content/member_ids.h"
#include "server/lib/content/member_keyring.h"
#include "server/lib/http/resource_paths.h"

namespace billora {
namespace {

using BundleResult = Expected<ContentBundle>;

// Index i here matches index i of Content::practice, Content::competition and
// ContentBundle::practice_text_keys.
constexpr std::array<TextLanguage, kLanguageCount> kLanguages = {
    TextLanguage::kHungarian, TextLanguage::kEnglish, TextLanguage::kGerman};

// Every line, the last included, ends in CRLF. An empty list gives an empty body.
std::string PlainList(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// Returns the school lines. When there are members, they are followed by "***", the bucket header
// line and the sealed member lines. With no members the keyring is not touched and derived_count
// is left unchanged.
Expected<std::vector<std::string>> DirectoryLines(
    const Content& content, MemberKeyring& keyring,
    std::vector<std::string>& notices, std::size_t& derived_count) {
  using Result = Expected<std::vector<std::string>>;
  std::vector<std::string> lines = content.schools;
  if (content.members.empty()) return lines;
  std::vector<std::string> ids;
  for (const MemberEntry& member : content.members) ids.push_back(member.id);
  // This empty map stands in for the stored keys when no usable key file exists, so Prepare
  // derives every key.
  static const std::map<std::string, StoredMemberKey> kNone;
  // Stored keys count only when the file's limits equal the keyring's. A file made under other
  // limits is reported in notices and skipped.
  const bool stored_usable =
      content.member_keys && content.member_keys->limits == keyring.limits();
  if (content.member_keys && !stored_usable) {
    notices.push_back(std::string(kMemberKeyFileName) +
                      " was made under other argon2id limits and is not "
                      "used; run billora-pack seal-members");
  }
  // Prepare returns how many keys it had to derive, and its failure ends the build.
  const Expected<std::size_t> derived =
      keyring.Prepare(ids, stored_usable ? content.member_keys->keys : kNone);
  if (!derived) return Result::Failure(derived.error());
  derived_count = *derived;
  if (auto warning = GuessableMemberIdWarning(ids)) {
    notices.push_back(std::move(*warning));
  }

  const BucketedMemberHeader header{keyring.limits(), MemberBucketBits(ids)};
  // Sorted, which puts the lines in bucket order and, within a bucket, in
  // the order of their random salts: the order of members.txt (by school,
  // by name) says nothing about whose line is where.
  std::vector<std::string> sealed;
  for (const MemberEntry& member : content.members) {
    const StoredMemberKey& stored = keyring.Key(member.id);
    // Each line uses its own member's stored salt together with the header's limits, so a client
    // can rederive the key from the header.
    MemberSealing line_sealing;
    line_sealing.salt = stored.salt;
    line_sealing.opslimit = header.limits.opslimit;
    line_sealing.memlimit = header.limits.memlimit;
    sealed.push_back(SealBucketedMemberLine(header.bucket_bits, member.id,
                                            line_sealing, stored.key,
                                            member.fields));
  }
  // The sort runs on the finished sealed lines, after sealing.
  std::sort(sealed.begin(), sealed.end());
  // "***" separates the school lines from the member section.
  lines.push_back("***");
  lines.push_back(BucketedMemberHeaderLine(header));
  for (std::string& line : sealed) lines.push_back(std::move(line));
  return lines;
}

// The etalon is taken at kTypingWidth. The header states it is the same at every width.
ServedEtalon EtalonOf(const CopyText& text) {
  EtalonAnalysis etalon =
      AnalyseDownloadedText(text.lines, kTypingWidth).etalon;
  return {std::move(etalon.editor_text), std::move(etalon.stream)};
}

// The index and every bucket of the contestant list (contestant_list.h),
// all withheld until the competition opens. An empty list is an empty index
// and no buckets.
template <typename AddPackage>
std::string AddContestantList(const Content& content, ContentBundle& bundle,
                              AddPackage& add_package) {
  // Duplicate contestant IDs collapse in the set. The upload key map keeps the last key given for
  // an ID.
  std::vector<std::string> ids;
  for (const ContestantEntry& contestant : content.contestants) {
    ids.push_back(contestant.id);
    bundle.contestant_ids.insert(contestant.id);
    bundle.contestant_upload_keys[contestant.id] = contestant.upload_key;
  }
  // Without an opening time nothing is withheld, and the list is served at once.
  auto withhold = [&](const std::string& path) {
    if (content.competition_opens) {
      bundle.withheld_until[path] = *content.competition_opens;
    }
  };
  std::vector<std::string> index;
  if (!ids.empty()) {
    const unsigned bits = ContestantBucketBits(ids);
    index.push_back(ContestantIndexLine(bits));
    // There are 1 << bits buckets, for example 8 for bits 3. Each bucket gets a package even when
    // it is empty.
    std::vector<std::vector<std::string>> buckets(std::size_t{1} << bits);
    for (const ContestantEntry& contestant : content.contestants) {
      buckets[ContestantBucket(contestant.id, bits)].push_back(
          contestant.id + " " + contestant.password_hash);
    }
    for (std::uint32_t bucket = 0; bucket < buckets.size(); ++bucket) {
      // Sorted: the order of contestants.txt says nothing about a line.
      std::sort(buckets[bucket].begin(), buckets[bucket].end());
      const std::string path = ContestantBucketPath(bucket, bits);
      const std::string error =
          add_package(path, buckets[bucket], "contestants");
      // A failing bucket returns before the index is added.
      if (!error.empty()) return error;
      withhold(path);
    }
  }
  // The index is always added. An empty contestant list still gives an index package with no
  // lines.
  const std::string error =
      add_package(ContestantListPath(), index, "contestants");
  withhold(ContestantListPath());
  return error;
}

}  // namespace

BundleResult BuildBundle(const Content& content, MemberKeyring& keyring) {
  ContentBundle bundle;
  // Returns an empty string on success, or "what: error" when BuildPackage fails. A later path
  // replaces an earlier one in resources.
  auto add_package = [&](const std::string& path,
                         const std::vector<std::string>& lines,
                         const std::string& what) -> std::string {
    Expected<std::string> package = BuildPackage(lines);
    if (!package) return what + ": " + package.error();
    bundle.resources[path] = {*package, std::string(kPackageType)};
    return "";
  };
  auto add_list = [&](const std::string& path,
                      const std::vector<std::string>& lines) {
    bundle.resources[path] = {PlainList(lines), std::string(kListType)};
  };

  std::string error =
      add_package(SettingsPackagePath(),
                  std::vector<std::string>(content.settings.begin(),
                                           content.settings.end()),
                  "settings");
  if (!error.empty()) return BundleResult::Failure(error);

  Expected<std::vector<std::string>> directory = DirectoryLines(
      content, keyring, bundle.notices, bundle.member_keys_derived);
  if (!directory) return BundleResult::Failure(directory.error());
  error = add_package(content.directory_package_path, *directory, "directory");
  if (!error.empty()) return BundleResult::Failure(error);

  // Lists are served as plain CRLF text, not packaged.
  add_list(CategoryListPath(), content.category_lines);
  add_list(VersionFilePath(), content.version_lines);

  error = AddContestantList(content, bundle, add_package);
  if (!error.empty()) return BundleResult::Failure(error);

  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    const char letter = LanguageLetter(kLanguages[i]);
    std::vector<std::string> titles;
    // Practice texts are numbered from 1 in the order loaded. For example, the third text of a
    // language gets path number 3 with that language's letter, and the same key goes into
    // served_texts and practice_text_keys.
    for (std::size_t n = 0; n < content.practice[i].size(); ++n) {
      const CopyText& text = content.practice[i][n];
      titles.push_back(text.title);
      error = add_package(CopyTextPath(static_cast<int>(n) + 1, letter),
                          text.lines, text.source);
      if (!error.empty()) return BundleResult::Failure(error);
      const std::string key = ServedTextKey(letter, static_cast<int>(n) + 1);
      bundle.served_texts[key] = EtalonOf(text);
      bundle.practice_text_keys[i].push_back(key);
    }
    add_list(PracticeListPath(kLanguages[i]), titles);
    // A competition text is served under letter 'f' and its language's competition number. Its
    // etalon is keyed by kCompetitionLetter with the same number.
    if (content.competition[i]) {
      error = add_package(
          CopyTextPath(CompetitionTextNumber(kLanguages[i]), 'f'),
          content.competition[i]->lines, content.competition[i]->source);
      if (!error.empty()) return BundleResult::Failure(error);
      bundle.served_texts[ServedTextKey(kCompetitionLetter,
                                        CompetitionTextNumber(kLanguages[i]))] =
          EtalonOf(*content.competition[i]);
    }
  }
  // Info pages go in last, so one sharing a path with an earlier resource replaces it.
  for (const auto& [path, html] : content.info_pages) {
    bundle.resources[path] = {html, std::string(kPageType)};
  }
  bundle.category_labels = content.category_labels;
  // Minutes are read back from the served CP1250 lines and keyed by the code converted to UTF-8,
  // matching the keys of category_labels.
  for (const CategoryEntry& category :
       ParseCategoryList(content.category_lines)) {
    bundle.category_minutes[Cp1250ToUtf8(category.code)] = category.minutes;
  }
  return bundle;
}

}  // namespace billora
