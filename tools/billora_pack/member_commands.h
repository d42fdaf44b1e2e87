#pragma once
// The billora-pack commands for the members: their random IDs, their
// sealing keys, and a look at a member's sealed line.

#include <string>
#include <vector>

namespace billora {

// [COUNT] [--prefix P]: COUNT (default 1) new random member IDs, one a line.
int NewMemberIdCommand(const std::vector<std::string>& args);
// CONTENT-FOLDER "name;Nagykoru or empty;teacher;school;category"
// [--prefix P]: appends the member under a fresh random ID not yet in
// members.txt, stores the member's key and prints the ID.
int AddMemberCommand(const std::vector<std::string>& args);
// CONTENT-FOLDER: member-keys.txt for members.txt (kept keys stay, new
// members get keys, keys of members no longer listed go).
int SealMembersCommand(const std::vector<std::string>& args);
// DIRECTORY-PACKAGE ID: the member line of ID in the clear.
int OpenMemberCommand(const std::vector<std::string>& args);

}  // namespace billora
