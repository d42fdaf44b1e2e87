#pragma once
// HTML building blocks of the server's pages. Every text that did not come
// from this program goes through HtmlEscape.

#include <string>
#include <string_view>

namespace billora {

// & < > " ' as character references; everything else as it is.
std::string HtmlEscape(std::string_view text);

// A complete UTF-8 page: `title` is escaped, `body` is markup.
std::string HtmlPage(std::string_view title, std::string_view body);

}  // namespace billora
