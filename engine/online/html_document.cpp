/*
 * Reads a fetched page into an HtmlDocument. ParseHtmlDocument picks the encoding, refuses pages
 * over the limits, decodes CP1250 to UTF-8 and parses under BudgetedGumbo. Visit then walks the
 * tree once, noting every form, the first body, the base href and each control with the form that
 * encloses it. Controls become FormControl records only after the walk, once every form id is
 * known, so a control's form attribute may name a later form.
 */
#include "engine/online/html_document.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "engine/online/gumbo_budget.h"
#include "engine/online/html_inner_text.h"
#include "engine/online/html_page_limits.h"
#include "engine/online/url.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Each byte goes through unsigned char, as tolower needs a value an unsigned char can hold.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(
      lower.begin(), lower.end(), lower.begin(),
      [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The result is empty both for a missing attribute and for an empty one; HasAttribute tells the
// two apart where that matters, as for an option's value.
std::string Attribute(const GumboElement& element, const char* name) {
  const GumboAttribute* attribute =
      gumbo_get_attribute(&element.attributes, name);
  return attribute != nullptr ? attribute->value : "";
}

bool HasAttribute(const GumboElement& element, const char* name) {
  return gumbo_get_attribute(&element.attributes, name) != nullptr;
}

// The charset named after "charset=" in `text`, lower case, or empty.
std::string CharsetIn(std::string_view text) {
  const std::string lower = Lower(text);
  const std::size_t at = lower.find("charset=");
  if (at == std::string::npos) return "";
  // Example: text/html; Charset="Windows-1250" is lowered and the quote after charset= is skipped.
  // Letters, digits, - and _ are then read up to the closing quote, giving windows-1250.
  std::size_t start = at + 8;
  while (start < lower.size() &&
         (lower[start] == '"' || lower[start] == '\'' || lower[start] == ' ')) {
    ++start;
  }
  std::size_t end = start;
  while (end < lower.size() &&
         (std::isalnum(static_cast<unsigned char>(lower[end])) ||
          lower[end] == '-' || lower[end] == '_')) {
    ++end;
  }
  return lower.substr(start, end - start);
}

bool IsCp1250Name(std::string_view charset) {
  return charset == "windows-1250" || charset == "cp1250" ||
         charset == "x-cp1250";
}

// Text content of an element (an OPTION's label, a TEXTAREA's value).
void AppendText(const GumboNode* node, std::string& out, int depth = 0) {
  // Text, whitespace and CDATA nodes are copied as they are; other non-element nodes add nothing.
  if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
      node->type == GUMBO_NODE_CDATA) {
    out += node->v.text.text;
    return;
  }
  // Text deeper than kMaxHtmlTreeDepth levels is dropped, which keeps the recursion bounded.
  if (node->type != GUMBO_NODE_ELEMENT || depth >= kMaxHtmlTreeDepth) return;
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    AppendText(static_cast<const GumboNode*>(children.data[i]), out, depth + 1);
  }
}

std::string CollapseWhitespace(std::string_view text) {
  std::string out;
  // Leading and trailing whitespace go and each run becomes one space, so "  a \n b " gives "a b".
  bool space = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

void CollectOptions(const GumboNode* node, bool group_disabled,
                    FormControl& select, int depth = 0) {
  if (depth >= kMaxHtmlTreeDepth) return;
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto* child = static_cast<const GumboNode*>(children.data[i]);
    // Only direct children, and the options of OPTGROUP children, are collected.
    if (child->type != GUMBO_NODE_ELEMENT) continue;
    const GumboElement& element = child->v.element;
    if (element.tag == GUMBO_TAG_OPTGROUP) {
      CollectOptions(child, HasAttribute(element, "disabled"), select,
                     depth + 1);
    } else if (element.tag == GUMBO_TAG_OPTION) {
      SelectOption option;
      // A value attribute wins, even an empty one; otherwise the label's text with its whitespace
      // collapsed is the value.
      if (HasAttribute(element, "value")) {
        option.value = Attribute(element, "value");
      } else {
        std::string label;
        AppendText(child, label);
        option.value = CollapseWhitespace(label);
      }
      option.selected = HasAttribute(element, "selected");
      option.disabled = group_disabled || HasAttribute(element, "disabled");
      select.options.push_back(std::move(option));
    }
  }
}

// A single-choice list shows exactly one choice: the last one marked
// selected, or the first that may be chosen.
void SettleSingleChoice(FormControl& select) {
  // Example: with options a (selected), b and c (selected), only c stays selected. With none
  // marked and a disabled, b is chosen. When all are disabled, none is.
  if (select.multiple || select.options.empty()) return;
  int chosen = -1;
  for (std::size_t i = 0; i < select.options.size(); ++i) {
    if (select.options[i].selected) chosen = static_cast<int>(i);
  }
  if (chosen < 0) {
    for (std::size_t i = 0; i < select.options.size(); ++i) {
      if (!select.options[i].disabled) {
        chosen = static_cast<int>(i);
        break;
      }
    }
  }
  for (std::size_t i = 0; i < select.options.size(); ++i) {
    select.options[i].selected = static_cast<int>(i) == chosen;
  }
}

std::optional<FormControl> ReadControl(const GumboNode* node) {
  const GumboElement& element = node->v.element;
  FormControl control;
  switch (element.tag) {
    case GUMBO_TAG_INPUT:
      control.tag = "INPUT";
      // Types are lowered, so Checkbox and checkbox compare alike in FormDataSet.
      control.type = Lower(Attribute(element, "type"));
      if (control.type.empty()) control.type = "text";
      control.value = Attribute(element, "value");
      control.checked = HasAttribute(element, "checked");
      break;
    case GUMBO_TAG_TEXTAREA: {
      control.tag = "TEXTAREA";
      control.type = "textarea";
      AppendText(node, control.value);
      // The parser has already dropped a newline right after the tag.
      break;
    }
    case GUMBO_TAG_SELECT:
      control.tag = "SELECT";
      control.multiple = HasAttribute(element, "multiple");
      control.type = control.multiple ? "select-multiple" : "select-one";
      CollectOptions(node, false, control);
      SettleSingleChoice(control);
      break;
    case GUMBO_TAG_BUTTON:
      control.tag = "BUTTON";
      control.type = Lower(Attribute(element, "type"));
      if (control.type.empty()) control.type = "submit";
      control.value = Attribute(element, "value");
      break;
    default:
      return std::nullopt;
  }
  control.name = Attribute(element, "name");
  control.disabled = HasAttribute(element, "disabled");
  return control;
}

// State of one walk. forms refers to the document's own list. forms_by_id keeps the first form for
// each non-empty id, since emplace leaves an existing key alone. controls holds each control node
// with the index of its enclosing form, or -1 outside any.
struct Walk {
  std::vector<HtmlForm>& forms;
  std::map<std::string, std::size_t> forms_by_id;
  std::vector<std::pair<const GumboNode*, int>> controls;  // node, owner form
  const GumboNode* body = nullptr;
  std::string base_href;
};

void Visit(const GumboNode* node, int current_form, Walk& walk, int depth = 0) {
  // TEMPLATE nodes are walked like elements, so controls inside a template also join forms.
  if ((node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) ||
      depth >= kMaxHtmlTreeDepth) {
    return;
  }
  const GumboElement& element = node->v.element;
  switch (element.tag) {
    // Only the first BODY, and the first BASE with a non-empty href, are kept.
    case GUMBO_TAG_BODY:
      if (walk.body == nullptr) walk.body = node;
      break;
    case GUMBO_TAG_BASE:
      if (walk.base_href.empty()) walk.base_href = Attribute(element, "href");
      break;
    case GUMBO_TAG_FORM: {
      HtmlForm form;
      form.id = Attribute(element, "id");
      form.method = Lower(Attribute(element, "method"));
      form.action = Attribute(element, "action");
      form.enctype = Lower(Attribute(element, "enctype"));
      form.accept_charset = Lower(Attribute(element, "accept-charset"));
      // The new form owns only this element's descendants; later siblings get the form passed in
      // by the caller.
      current_form = static_cast<int>(walk.forms.size());
      if (!form.id.empty())
        walk.forms_by_id.emplace(form.id, walk.forms.size());
      walk.forms.push_back(std::move(form));
      break;
    }
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_BUTTON:
      walk.controls.emplace_back(node, current_form);
      return;  // their contents are no controls
    default:
      break;
  }
  for (unsigned i = 0; i < element.children.length; ++i) {
    Visit(static_cast<const GumboNode*>(element.children.data[i]), current_form,
          walk, depth + 1);
  }
}

}  // namespace

// A linear search in document order.
FormControl* HtmlForm::Element(std::string_view name) {
  for (FormControl& control : controls) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

PageEncoding DetectPageEncoding(std::string_view bytes,
                                std::string_view content_type) {
  // The header's charset wins; substr clamps for pages shorter than 1024 bytes.
  std::string charset = CharsetIn(content_type);
  if (charset.empty()) charset = CharsetIn(bytes.substr(0, 1024));
  return IsCp1250Name(charset) ? PageEncoding::kCp1250 : PageEncoding::kUtf8;
}

HtmlDocument ParseHtmlDocument(std::string_view bytes, std::string_view url,
                               std::string_view content_type) {
  HtmlDocument document;
  document.url = std::string(url);
  document.base_url = document.url;
  // The encoding is set before the limit check, so a refused page still reports it.
  document.encoding = DetectPageEncoding(bytes, content_type);
  if (std::optional<std::string> refusal = HtmlPageRefusal(bytes)) {
    document.refusal = *std::move(refusal);
    return document;
  }
  const std::string utf8 = document.encoding == PageEncoding::kCp1250
                               ? Cp1250ToUtf8(bytes)
                               : std::string(bytes);
  // The parse tree belongs to this local parser and is freed when it goes out of scope, so every
  // value kept is copied into document before return.
  BudgetedGumbo parser;
  const GumboOutput* output = parser.Parse(utf8);
  if (output == nullptr) {
    // With the 64 MiB budget, kGumboMemoryBudget >> 20 gives 64, so the message reads over 64 MiB.
    document.refusal =
        "the page is too deeply nested or too complex to read (over " +
        std::to_string(kGumboMemoryBudget >> 20) + " MiB to parse)";
    return document;
  }
  Walk walk{document.forms, {}, {}, nullptr, {}};
  // The walk starts with -1, so controls outside any FORM have no owner unless their form
  // attribute names one.
  Visit(output->root, -1, walk);
  // A control's form attribute names its form by id and wins over the form
  // it stands in; the controls keep document order within each form.
  for (const auto& [node, enclosing] : walk.controls) {
    std::optional<FormControl> control = ReadControl(node);
    if (!control) continue;
    int owner = enclosing;
    if (const GumboAttribute* form_attribute =
            gumbo_get_attribute(&node->v.element.attributes, "form")) {
      auto it = walk.forms_by_id.find(form_attribute->value);
      // An id that names no form, or an empty form attribute (empty ids are never recorded),
      // leaves the control without an owner. It is then dropped, even when it stands inside a
      // form.
      owner = it == walk.forms_by_id.end() ? -1 : static_cast<int>(it->second);
    }
    if (owner >= 0)
      document.forms[owner].controls.push_back(*std::move(control));
  }
  document.body_text = InnerText(walk.body);
  // A base href that does not resolve leaves base_url at the page address.
  if (!walk.base_href.empty()) {
    Expected<std::string> base = ResolveUrl(document.url, walk.base_href);
    if (base) document.base_url = *base;
  }
  return document;
}

}  // namespace billora
