#include "engine/online/html_page_limits.h"

#include <algorithm>
#include <array>
#include <vector>

namespace billora {
namespace {

constexpr auto npos = std::string_view::npos;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

bool SameName(std::string_view text, std::string_view lower_name) {
  if (text.size() != lower_name.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Lower(text[i]) != lower_name[i]) return false;
  }
  return true;
}

template <std::size_t N>
bool OneOf(std::string_view name, const std::array<std::string_view, N>& set) {
  return std::find(set.begin(), set.end(), name) != set.end();
}

// Elements that never hold others.
constexpr std::array<std::string_view, 16> kVoid = {
    "area", "base", "br",    "col",    "embed", "hr",     "img",   "input",
    "link", "meta", "param", "source", "track", "keygen", "frame", "wbr"};
// Elements that the next one of their kind (or their parent's end) closes
// without an end tag; the parser never nests them in one another.
constexpr std::array<std::string_view, 15> kImplicitlyClosed = {
    "p",  "li", "dt", "dd", "option", "optgroup", "tr",   "td",
    "th", "rb", "rt", "rp", "rtc",    "thead",    "tbody"};
// Elements whose content is text up to their own end tag (outside SVG and
// MathML, where they are ordinary elements).
constexpr std::array<std::string_view, 9> kRawText = {
    "script", "style",   "textarea", "title",    "xmp",
    "iframe", "noembed", "noframes", "plaintext"};

// Elements an end tag of another element does not reach past: the parser
// ignores "</span>" when a <div> is open inside the span.
constexpr std::array<std::string_view, 44> kScopeBarriers = {
    "address", "article", "aside",    "blockquote", "center",   "details",
    "dialog",  "dir",     "div",      "dl",         "fieldset", "figcaption",
    "figure",  "footer",  "form",     "header",     "hgroup",   "main",
    "menu",    "nav",     "ol",       "section",    "summary",  "table",
    "ul",      "pre",     "listing",  "h1",         "h2",       "h3",
    "h4",      "h5",      "h6",       "select",     "button",   "object",
    "marquee", "applet",  "template", "caption",    "colgroup", "html",
    "body",    "head"};
// End tags that take only their own element off the open ones, leaving the
// elements opened inside it open (a form, and the formatting elements the
// parser re-opens).
constexpr std::array<std::string_view, 15> kClosesOnlyItself = {
    "form", "a", "b",     "big",    "code",   "em", "font", "i",
    "nobr", "s", "small", "strike", "strong", "tt", "u"};

// Past the '>' that ends the tag whose name ends at `at`, reading the
// attributes as the tokenizer does (a quote opens a value only after '=');
// npos when the page ends inside the tag.
std::size_t TagEnd(std::string_view page, std::size_t at) {
  enum { kBetween, kName, kAfterName, kBeforeValue, kQuoted, kUnquoted };
  int state = kBetween;
  char quote = 0;
  for (std::size_t i = at; i < page.size(); ++i) {
    const char c = page[i];
    switch (state) {
      case kQuoted:
        if (c == quote) state = kBetween;
        continue;
      case kBeforeValue:
        if (IsSpace(c)) continue;
        if (c == '"' || c == '\'') {
          quote = c;
          state = kQuoted;
          continue;
        }
        if (c == '>') return i + 1;
        state = kUnquoted;
        continue;
      case kUnquoted:
        if (IsSpace(c)) state = kBetween;
        if (c == '>') return i + 1;
        continue;
      default:
        if (c == '>') return i + 1;
        if (c == '/') {
          state = kBetween;
        } else if (IsSpace(c)) {
          state = state == kName ? kAfterName : state;
        } else if (c == '=' && state != kBetween) {
          state = kBeforeValue;
        } else {
          state = kName;
        }
    }
  }
  return npos;
}

// Where the end tag of a text-only element begins: "</" + name followed by
// a blank, "/" or ">"; npos when the rest of the page is its text.
std::size_t EndTagOf(std::string_view page, std::size_t from,
                     std::string_view name) {
  for (std::size_t at = page.find("</", from); at != npos;
       at = page.find("</", at + 2)) {
    const std::size_t after = at + 2 + name.size();
    if (after < page.size() &&
        SameName(page.substr(at + 2, name.size()), name) &&
        (IsSpace(page[after]) || page[after] == '/' || page[after] == '>')) {
      return at;
    }
  }
  return npos;
}

// Past the end of the comment that starts at `at` ("<!--").
std::size_t CommentEnd(std::string_view page, std::size_t at) {
  if (page.substr(at, 5) == "<!-->") return at + 5;
  if (page.substr(at, 6) == "<!--->") return at + 6;
  const std::size_t dashes = page.find("-->", at + 4);
  const std::size_t bang = page.find("--!>", at + 4);
  if (dashes == npos && bang == npos) return page.size();
  return dashes < bang ? dashes + 3 : bang + 4;
}

}  // namespace

std::optional<std::string> HtmlPageRefusal(std::string_view page) {
  if (page.size() > kMaxHtmlPageBytes) {
    return "the page is too large (over " +
           std::to_string(kMaxHtmlPageBytes / 1024) + " KiB)";
  }
  // The open elements, never fewer than the parser keeps: an end tag closes
  // its element and everything opened inside it unless a block element
  // stands between, a form's or a formatting element's end tag only that
  // element, a stray end tag nothing.
  std::vector<std::string> open;
  std::size_t foreign = 0;  // open <svg> and <math> elements
  std::size_t at = 0;
  while ((at = page.find('<', at)) != npos && at + 1 < page.size()) {
    const char next = page[at + 1];
    if (page.substr(at, 4) == "<!--") {
      at = CommentEnd(page, at);
      continue;
    }
    const bool closing = next == '/';
    if (next == '!' || next == '?' ||
        (closing && at + 2 < page.size() && !IsAsciiAlpha(page[at + 2]))) {
      // A doctype or another declaration, up to the first '>'.
      const std::size_t end = page.find('>', at + 2);
      at = end == npos ? page.size() : end + 1;
      continue;
    }
    const std::size_t name_start = at + (closing ? 2 : 1);
    if (name_start >= page.size() || !IsAsciiAlpha(page[name_start])) {
      ++at;  // a '<' in the text
      continue;
    }
    std::size_t name_end = name_start;
    while (name_end < page.size() && !IsSpace(page[name_end]) &&
           page[name_end] != '/' && page[name_end] != '>') {
      ++name_end;
    }
    std::string name;
    for (std::size_t i = name_start; i < name_end; ++i) name += Lower(page[i]);
    const std::size_t end = TagEnd(page, name_end);
    if (end == npos) break;  // the parser drops a tag the page cuts off
    at = end;
    if (OneOf(name, kVoid) || OneOf(name, kImplicitlyClosed)) continue;
    if (closing) {
      // Never close more than the parser would: counting too few open
      // elements would let a deeply nested page through.
      if (name == "body" || name == "html") continue;
      const auto found = std::find(open.rbegin(), open.rend(), name);
      if (found == open.rend()) continue;
      if (OneOf(name, kClosesOnlyItself)) {
        if (name == "svg" || name == "math") --foreign;
        open.erase(std::next(found).base());
        continue;
      }
      const bool barred =
          std::any_of(open.rbegin(), found, [](const std::string& inner) {
            return OneOf(inner, kScopeBarriers);
          });
      if (barred) continue;
      for (auto it = open.rbegin(); it != std::next(found); ++it) {
        if (*it == "svg" || *it == "math") --foreign;
      }
      open.erase(std::next(found).base(), open.end());
      continue;
    }
    if (foreign == 0 && OneOf(name, kRawText)) {
      at = name == "plaintext" ? npos : EndTagOf(page, at, name);
      if (at == npos) break;
      continue;
    }
    if (name == "svg" || name == "math") ++foreign;
    open.push_back(std::move(name));
    if (open.size() > kMaxHtmlNesting) {
      return "the page is too deeply nested (over " +
             std::to_string(kMaxHtmlNesting) + " elements inside one another)";
    }
  }
  return std::nullopt;
}

}  // namespace billora
