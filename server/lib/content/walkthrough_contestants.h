#pragma once
// The sample content's contestants, whose passwords both READMEs print for
// the walkthrough. A server that others reach must not admit them: with the
// printed password anyone signs in as them and writes their marker.

#include <string>
#include <vector>

#include "server/lib/content/content.h"

namespace billora {

// The IDs of `content`'s contestants that sign in with a walkthrough
// password. Found by their upload keys, which the ID and the password
// alone decide: the sample's lines copied, and a walkthrough contestant
// added again with the printed password, are both found.
std::vector<std::string> WalkthroughContestants(const Content& content);

}  // namespace billora
