#pragma once
// How billora-pack writes a file: whole or not at all, and so that the
// server's user can still read it. The organiser often runs the tool as
// root in a folder that belongs to the server's user.

#include <filesystem>
#include <string_view>

#include "engine/base/expected.h"

namespace billora {

// What a file that is not there yet holds: a secret (keys, member IDs)
// only its owner may read; anything else everyone may.
enum class FileSecrecy { kPublic, kSecret };

// Replaces `file` with `text` through a temporary file in the same folder,
// so the file is either the old one or the new one whole. The new file
// keeps the mode, owner and group of the one it replaces; a file that was
// not there gets 0600 (a secret) or 0644, and when root writes it, the
// owner and group of its folder. An owner that cannot be kept (a file of
// another user, written by neither root nor that user) is an error and
// leaves the old file as it was.
Expected<void> ReplaceFile(const std::filesystem::path& file,
                           std::string_view text, FileSecrecy secrecy);

}  // namespace billora
