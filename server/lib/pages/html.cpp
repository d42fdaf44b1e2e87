/*
 * Builds the HTML shell of the server's pages and escapes text for it.
 */
#include "server/lib/pages/html.h"

namespace billora {

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Works byte by byte: UTF-8 sequences pass unchanged, since none of their bytes equals one of
  // the five escaped ASCII characters.
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string HtmlPage(std::string_view title, std::string_view body) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"hu\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>";
  page += HtmlEscape(title);
  page +=
      "</title>\n<style>body{font-family:sans-serif;margin:2em}"
      "table{border-collapse:collapse}td,th{border:1px solid #999;"
      "padding:.2em "
      ".5em}td.n{text-align:right}td.jelzes{color:#a00}</style>\n</"
      "head>\n<body>\n";
  // Inserted as it is, so callers must escape any outside text in body before passing it.
  page += body;
  page += "\n</body>\n</html>\n";
  return page;
}

}  // namespace billora
