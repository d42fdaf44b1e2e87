#pragma once
// Writes of the small result files (progress files, the results register and
// their copies) that survive a crash or power cut at any moment: a whole
// file is replaced by writing a temporary file beside it and renaming that
// over the target, so a reader only ever finds the old content or the new
// one; adding a line replaces the file the same way.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"

namespace billora {

// Adds `line` and CR LF to the end of `path` (created when missing) by
// replacing the file whole, so that a write cut short leaves the file as it
// was instead of a fragment of a line that a later line would complete.
// When the file ends inside a line (written so by another program) a CR LF
// goes first, so the new line keeps a line of its own. A file that is there
// but cannot be read is left alone. `line` must not hold a line break.
Expected<void> AppendLineDurably(const std::filesystem::path& path,
                                 std::string_view line);

// Replaces the whole content of `path` (created when missing) through a
// temporary file in the same folder and a rename.
Expected<void> ReplaceFileDurably(const std::filesystem::path& path,
                                  std::string_view content);

// The same with the given permissions, set before the file takes its name,
// so that it is never readable by more users than `mode` lets.
Expected<void> ReplaceFileDurably(const std::filesystem::path& path,
                                  std::string_view content, mode_t mode);

// Copies `from` over `to` the same way as ReplaceFileDurably.
Expected<void> CopyFileDurably(const std::filesystem::path& from,
                               const std::filesystem::path& to);

// The whole file. Missing files (kNotFound), folders and read errors
// (kCannotRead) are errors; a failed write is kCannotWrite.
Expected<std::string> ReadWholeFile(const std::filesystem::path& path);

// The lines of a file's bytes that a line end closes (CR LF, a lone LF or a
// lone CR), without their line ends. A last line without its line end is
// the remnant of a write that a crash cut short and is left out.
std::vector<std::string> CompleteLines(std::string_view bytes);

// Every line of a file's bytes, the last one also without its line end.
std::vector<std::string> AllLines(std::string_view bytes);

}  // namespace billora
