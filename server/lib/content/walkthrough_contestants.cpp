/*
 * Finds the contestants who match the sample walkthrough accounts. Each contestant's ID and the
 * hex of its upload key are checked together against a fixed table of three entries, and matching
 * IDs are returned in the order of content.contestants.
 */
#include "server/lib/content/walkthrough_contestants.h"

#include <array>
#include <string_view>

#include "engine/online/upload_proof.h"

namespace billora {
namespace {

struct Walkthrough {
  std::string_view id;
  std::string_view upload_key;  // hex, of the printed password
};

// VA1234 / alma5, VB2025 / korte, VC0007 / szilv.
constexpr std::array<Walkthrough, 3> kWalkthrough = {{
    {"VA1234",
     "924dbac044cc729da528c0f06b2cc2b08dd45701ee8073314e38fe8a7aed1110"},
    {"VB2025",
     "201f8c95639726279bb1eac1b34c308b54928100a01cdd267c33161fa396ed69"},
    {"VC0007",
     "0f4efbbc3901e4e475192d98058e4ed035da2ac76c14cdce2bc4abf74cbbba11"},
}};

}  // namespace

std::vector<std::string> WalkthroughContestants(const Content& content) {
  std::vector<std::string> found;
  for (const ContestantEntry& contestant : content.contestants) {
    for (const Walkthrough& walkthrough : kWalkthrough) {
      // Both must match, so a walkthrough ID with another password, or another ID with one of
      // these keys, is not reported.
      if (contestant.id == walkthrough.id &&
          HexBytes(contestant.upload_key) == walkthrough.upload_key) {
        found.push_back(contestant.id);
      }
    }
  }
  return found;
}

}  // namespace billora
