#pragma once
// A file's bytes read or written in one call, for checking what a program
// left behind and preparing what it reads.

#include <filesystem>
#include <string>

namespace billora::test {

// The file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// Replaces the file with `bytes`, making the folders on the way.
void WriteWholeFile(const std::filesystem::path& path,
                    const std::string& bytes);

}  // namespace billora::test
