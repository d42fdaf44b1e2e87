#pragma once
// Checking a contestant's ID and password against the contestant list. The
// list is downloaded by every client, so it carries no passwords: each
// payload line is the 6-character ID, one space and the argon2id hash of
// the password (libsodium's crypto_pwhash_str form, "$argon2id$...").

#include <string>
#include <string_view>
#include <vector>

namespace billora {

// True when a line is exactly ID + " " + a hash that the password matches.
// Lines of other IDs are not hashed at all.
bool ContestantAdmitted(const std::vector<std::string>& payload,
                        std::string_view id, std::string_view password);

// The line for the list (for building it): ID + " " + a fresh argon2id
// hash of the password at libsodium's interactive limits. Empty when
// hashing fails (out of memory).
std::string ContestantListLine(std::string_view id, std::string_view password);

}  // namespace billora
