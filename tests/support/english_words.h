#pragma once
// The desktop program speaks Hungarian only; these find the English that
// slips into its messages from the system, a library or a forgotten literal.

#include <string>
#include <string_view>
#include <vector>

namespace billora::test {

// The English words of `text` (UTF-8 or CP1250): those of Qt's dialogs
// ("Cancel", "File name", "bytes"...) and those the C library, libcurl and
// zlib write their errors with ("cannot", "No such file", "refused"...).
std::vector<std::string> EnglishWordsIn(std::string_view text);

}  // namespace billora::test
