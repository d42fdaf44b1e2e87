#pragma once
// The text of an element as a browser shows it (its inner text): runs of
// white space collapse to one space, <br> and block elements break lines,
// table cells are separated by tabs, and what is not shown (scripts, styles,
// hidden elements, form fields' own contents) is left out.

#include <string>

struct GumboInternalNode;

namespace billora {

// UTF-8, lines joined by "\n", no line break at either end.
std::string InnerText(const GumboInternalNode* element);

}  // namespace billora
