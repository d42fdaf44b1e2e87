/*
 * Turns a parsed Gumbo subtree into the text a browser would show. Collect walks the elements
 * depth-first and skips any element that is not shown, along with its subtree. It also skips
 * anything at or past kMaxHtmlTreeDepth. Text runs, tabs and line breaks go to a TextBuilder,
 * which only records spaces and block breaks as pending and writes them when the next visible
 * character arrives. As a result, breaks from neighbouring blocks merge, nothing pending leads the
 * output, and Finish trims what trails it.
 */
#include "engine/online/html_inner_text.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/online/html_page_limits.h"

namespace billora {
namespace {

// Output builds up in out_. A pending space or block break is written only by Put, HardBreak or
// Tab, so a run of whitespace collapses and whitespace before the first text disappears.
class TextBuilder {
 public:
  // Outside preformatted text, each HTML whitespace character only marks a space as pending, so "a
  // \n\t b" becomes "a b". Inside <pre>, each '\n' is a hard break, '\r' is dropped, and spaces
  // and tabs are written as they come.
  void Text(std::string_view text, bool preformatted) {
    for (const char c : text) {
      if (preformatted) {
        if (c == '\n') {
          HardBreak();
        } else if (c != '\r') {
          Put(c);
        }
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
        pending_space_ = true;
      } else {
        Put(c);
      }
    }
  }

  // A line break that several neighbouring blocks share.
  void Break(int count) {
    // The maximum is taken rather than the sum: a </p> (2) followed by a <div> (1) gives two
    // newlines, not three. A break also replaces any pending space.
    pending_breaks_ = std::max(pending_breaks_, count);
    pending_space_ = false;
  }

  void HardBreak() {
    // Pending block breaks go out first, then one newline that is written even at the very start.
    // This is why consecutive <br> elements give blank lines, unlike Break.
    FlushBreaks();
    out_ += '\n';
    at_line_start_ = true;
    pending_space_ = false;
  }

  // Separates table cells. A pending space is dropped, and Put adds no space right after a tab.
  void Tab() {
    FlushBreaks();
    out_ += '\t';
    at_line_start_ = false;
    pending_space_ = false;
  }

  // Trailing newlines and spaces can come from <br> or preformatted text, so they are stripped
  // here; breaks still pending are never flushed. out_ is moved out, so a builder gives its text
  // once.
  std::string Finish() {
    while (!out_.empty() && (out_.back() == '\n' || out_.back() == ' ')) {
      out_.pop_back();
    }
    return std::move(out_);
  }

 private:
  void FlushBreaks() {
    // Breaks are never written before any text, so the output never begins with a block break.
    if (pending_breaks_ > 0 && !out_.empty()) {
      out_.append(static_cast<std::size_t>(pending_breaks_), '\n');
      at_line_start_ = true;
    }
    pending_breaks_ = 0;
  }

  void Put(char c) {
    FlushBreaks();
    // A pending space is written only between two pieces of text on the same line: not at a line
    // start, not first, and not after a tab.
    if (pending_space_ && !at_line_start_ && !out_.empty() &&
        out_.back() != '\t') {
      out_ += ' ';
    }
    pending_space_ = false;
    out_ += c;
    at_line_start_ = false;
  }

  std::string out_;
  int pending_breaks_ = 0;
  bool pending_space_ = false;
  // Starts true, so a space pending before the first text is dropped.
  bool at_line_start_ = true;
};

bool IsBlock(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_LEGEND:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_BODY:
      return true;
    default:
      return false;
  }
}

// An element is left out with its whole subtree in three cases: its tag never shows text, it has a
// hidden attribute, or its style contains display:none once whitespace is removed and letters are
// lowered. For example, style="Display : None" compacts to "display:none" and matches.
bool IsNotShown(const GumboElement& element) {
  switch (element.tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
      return true;
    default:
      break;
  }
  if (gumbo_get_attribute(&element.attributes, "hidden") != nullptr) {
    return true;
  }
  if (const GumboAttribute* style =
          gumbo_get_attribute(&element.attributes, "style")) {
    std::string compact;
    for (const char* p = style->value; *p != '\0'; ++p) {
      if (!std::isspace(static_cast<unsigned char>(*p))) {
        compact +=
            static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
      }
    }
    if (compact.find("display:none") != std::string::npos) return true;
  }
  return false;
}

bool IsCell(const GumboNode* node) {
  return node->type == GUMBO_NODE_ELEMENT &&
         (node->v.element.tag == GUMBO_TAG_TD ||
          node->v.element.tag == GUMBO_TAG_TH);
}

// True when a td or th comes before this cell among its parent's children, so the first cell of a
// row gets no tab. The check against siblings.length keeps the index in range.
bool HasEarlierCell(const GumboNode* cell) {
  const GumboNode* parent = cell->parent;
  if (parent == nullptr) return false;
  const GumboVector& siblings = parent->v.element.children;
  for (unsigned i = 0; i < cell->index_within_parent && i < siblings.length;
       ++i) {
    if (IsCell(static_cast<const GumboNode*>(siblings.data[i]))) return true;
  }
  return false;
}

void Collect(const GumboNode* node, bool preformatted, TextBuilder& text,
             int depth) {
  switch (node->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
      text.Text(node->v.text.text, preformatted);
      return;
    case GUMBO_NODE_ELEMENT:
      break;
    default:
      return;
  }
  const GumboElement& element = node->v.element;
  // The parse is bounded, not its tree's depth: deeper text is left out
  // rather than risk the stack.
  if (IsNotShown(element) || depth >= kMaxHtmlTreeDepth) return;
  if (element.tag == GUMBO_TAG_BR) {
    text.HardBreak();
    return;
  }
  // "<tr><td>a<td>b" gives "a\tb": only a cell with an earlier sibling cell is preceded by a tab.
  if (IsCell(node) && HasEarlierCell(node)) text.Tab();
  // <p> asks for two breaks (a blank line) and other block elements for one. The breaks are
  // requested both before and after the children, and Break's maximum merges them with any
  // neighbouring block's.
  const int breaks = element.tag == GUMBO_TAG_P ? 2
                     : IsBlock(element.tag)     ? 1
                                                : 0;
  if (breaks > 0) text.Break(breaks);
  // Once inside a <pre>, every descendant is collected as preformatted.
  const bool pre = preformatted || element.tag == GUMBO_TAG_PRE;
  for (unsigned i = 0; i < element.children.length; ++i) {
    Collect(static_cast<const GumboNode*>(element.children.data[i]), pre, text,
            depth + 1);
  }
  if (breaks > 0) text.Break(breaks);
}

}  // namespace

// A null element gives an empty string.
std::string InnerText(const GumboInternalNode* element) {
  TextBuilder text;
  if (element != nullptr) Collect(element, false, text, 0);
  return text.Finish();
}

}  // namespace billora
