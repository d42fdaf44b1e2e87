#include "server/lib/content/member_ids.h"

#include <sodium.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/text/cp1250.h"
#include "server/lib/content/people_files.h"

namespace billora {
namespace {

// Numbers this close under the same surrounding text count as a counter;
// random IDs practically never share the other characters at all.
constexpr unsigned long long kCounterGap = 1000;

// NewMemberId's prefix, the only characters of its IDs not drawn at random.
constexpr std::size_t kMostPrefix = 2;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The IDs that differ from another only in a digit run whose numbers are
// close together.
std::set<std::string> CountedIds(const std::vector<std::string>& ids) {
  // Each digit run of an ID, with the rest of the ID around it as the key.
  std::map<std::string,
           std::vector<std::pair<unsigned long long, const std::string*>>>
      runs;
  for (const std::string& id : ids) {
    for (std::size_t start = 0; start < id.size();) {
      if (!IsDigit(id[start])) {
        ++start;
        continue;
      }
      std::size_t end = start;
      while (end < id.size() && IsDigit(id[end])) ++end;
      const std::string digits = id.substr(start, end - start);
      const std::string key = id.substr(0, start) + "\x01" +
                              std::to_string(digits.size()) + "\x01" +
                              id.substr(end);
      runs[key].emplace_back(std::stoull(digits), &id);
      start = end;
    }
  }
  std::set<std::string> counted;
  for (auto& [key, numbers] : runs) {
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t i = 1; i < numbers.size(); ++i) {
      if (numbers[i].first - numbers[i - 1].first <= kCounterGap) {
        counted.insert(*numbers[i - 1].second);
        counted.insert(*numbers[i].second);
      }
    }
  }
  return counted;
}

}  // namespace

Expected<std::string> NewMemberId(std::string_view prefix) {
  if (prefix.size() > kMostPrefix ||
      prefix.find_first_of("; \t") != std::string_view::npos) {
    return Expected<std::string>::Failure(
        "the prefix may have at most 2 characters, without blanks or \";\"");
  }
  if (sodium_init() < 0) {
    return Expected<std::string>::Failure("no random source");
  }
  std::string id(prefix);
  while (id.size() < kMemberIdLength) {
    id += kMemberIdAlphabet[randombytes_uniform(kMemberIdAlphabet.size())];
  }
  return id;
}

bool MayBeNewMemberId(std::string_view id) {
  return id.size() == kMemberIdLength &&
         std::all_of(id.begin() + kMostPrefix, id.end(), [](char c) {
           return kMemberIdAlphabet.find(c) != std::string_view::npos;
         });
}

std::optional<std::string> GuessableMemberIdWarning(
    const std::vector<std::string>& ids) {
  std::set<std::string> guessable;
  for (const std::string& id : ids) {
    if (!MayBeNewMemberId(id)) guessable.insert(id);
  }
  guessable.merge(CountedIds(ids));
  if (guessable.empty()) return std::nullopt;
  std::string examples = Cp1250ToUtf8(*guessable.begin());
  if (guessable.size() > 1) {
    examples += ", " + Cp1250ToUtf8(*std::next(guessable.begin()));
  }
  if (guessable.size() > 2) examples += ", ...";
  return "warning: " + std::to_string(guessable.size()) +
         " member IDs can be guessed (" + examples +
         "): billora-pack new-member-id could not have made them, or they "
         "count up; whoever guesses one opens that member's line of the "
         "directory; give the members random IDs (billora-pack "
         "new-member-id)";
}

}  // namespace billora
