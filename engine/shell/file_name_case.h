#pragma once
// Files named in settings written on a system that ignores the case of file
// names ("KATT.WAV") are found here whatever the case of the file on disk
// ("katt.wav").

#include <optional>
#include <string>
#include <string_view>

namespace billora {

// The same names when the case of their letters is ignored (CP1250).
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The path text of the existing file that `path_text` names: the path
// itself when it exists as written, else the one file of its folder whose
// name differs only in case (the first in name order when there are
// several); nullopt when there is none. Only the file name's case is
// looked past, not the folders'.
std::optional<std::string> FindFileIgnoringCase(std::string_view path_text);

}  // namespace billora
