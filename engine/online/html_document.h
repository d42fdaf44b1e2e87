#pragma once
// The part of a loaded web page that the upload channel works with: its
// forms with their controls, and the text of its body as the page shows
// it. Texts here are UTF-8, as the page is decoded.

#include <string>
#include <string_view>
#include <vector>

namespace billora {

enum class PageEncoding { kUtf8, kCp1250 };

struct SelectOption {
  std::string value;
  bool selected = false;
  bool disabled = false;
};

struct FormControl {
  std::string tag;   // "INPUT", "SELECT", "TEXTAREA" or "BUTTON"
  std::string type;  // lower case; "text" for an INPUT without one
  std::string name;
  std::string value;  // INPUT and TEXTAREA
  bool checked = false;
  bool disabled = false;
  bool multiple = false;              // SELECT
  std::vector<SelectOption> options;  // SELECT
};

struct HtmlForm {
  std::string id;
  std::string method;                 // as written, lower case
  std::string action;                 // as written
  std::string enctype;                // as written, lower case
  std::string accept_charset;         // as written, lower case
  std::vector<FormControl> controls;  // in document order

  // The first control of that name, as a form's item(name) gives it.
  FormControl* Element(std::string_view name);
};

struct HtmlDocument {
  std::string url;       // where the page came from, after redirects
  std::string base_url;  // <base href> resolved against `url`, else `url`
  PageEncoding encoding = PageEncoding::kUtf8;
  std::vector<HtmlForm> forms;
  std::string body_text;  // lines joined by "\n"
  // Why the page was not read (too large, too deeply nested); then it has
  // no forms and no text. Empty for a page that was read.
  std::string refusal;
};

// The page's encoding: the charset of the Content-Type header, else one
// declared in the first 1024 bytes; windows-1250 (and its aliases) is
// CP1250, anything else is read as UTF-8.
PageEncoding DetectPageEncoding(std::string_view bytes,
                                std::string_view content_type);

// A page beyond the limits of html_page_limits.h comes back refused.
HtmlDocument ParseHtmlDocument(std::string_view bytes, std::string_view url,
                               std::string_view content_type);

}  // namespace billora
