#pragma once
// The commands of billora-pack. Each takes its arguments (after the command
// name) and gives the exit status: 0 done (a package is sound), 1 a package
// is not sound or a member was not found, 2 a usage or file error.

#include <string>
#include <vector>

namespace billora {

inline constexpr int kPackOk = 0;
inline constexpr int kPackNotSound = 1;
inline constexpr int kPackError = 2;

int PackCommand(const std::vector<std::string>& args);
int UnpackCommand(const std::vector<std::string>& args, bool print_payload);
int ScrambleAddressCommand(const std::vector<std::string>& args);
int DescrambleAddressCommand(const std::vector<std::string>& args);
int HashPasswordCommand(const std::vector<std::string>& args);
// CONTENT-FOLDER ID [--force], the password on standard input: writes the
// ID's line of contestants.txt (the published verifier) and of
// contestant-keys.txt (the upload key only the server keeps), replacing an
// earlier line. A weak password (contestant_passwords.h) is refused unless
// forced.
int AddContestantCommand(const std::vector<std::string>& args);
// [COUNT]: COUNT (default 1) new random contestant passwords, one a line.
int NewPasswordCommand(const std::vector<std::string>& args);
// Times one verifier check, one upload-key derivation and one member-key
// derivation.
int BenchPasswordCommand(const std::vector<std::string>& args);

}  // namespace billora
