#pragma once
// Creating folders and finding out by a real write whether a folder can be
// used. Folders are path texts (see storage_paths.h).

#include <string_view>

namespace billora {

// Made and removed again by the write test.
inline constexpr char kWriteTestFolderName[] = "tmptmp";

// Creates the folder with all missing parents; true when it exists as a
// folder afterwards (also when it existed before).
bool CreateFolders(std::string_view folder);

// True when `folder` + "tmptmp" can be created (with missing parents) and
// removed again. `folder` is expected to end with "/". Only "tmptmp" is
// removed: parents the test had to create stay.
bool WriteTest(std::string_view folder);

}  // namespace billora
