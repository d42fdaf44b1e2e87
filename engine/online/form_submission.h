#pragma once
// What submitting a form sends: the name/value pairs of its successful
// controls, encoded for the form's method and enctype, to its action
// resolved against the page address. The form is submitted as a script
// would submit it, so no submit button takes part.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/expected.h"
#include "engine/online/html_document.h"
#include "engine/online/http_session.h"

namespace billora {

struct FormEntry {
  std::string name;
  std::string value;
  friend bool operator==(const FormEntry&, const FormEntry&) = default;
};

// UTF-8 entries in document order: enabled, named controls; checked check
// boxes and radio buttons ("on" without a value); every chosen option of a
// list; no buttons and no file fields. Text area line ends become CR LF.
std::vector<FormEntry> FormDataSet(const HtmlForm& form);

// application/x-www-form-urlencoded: letters, digits and *-._ as they
// are, space as "+", every other byte as %XX.
std::string UrlEncodeForm(const std::vector<FormEntry>& entries);

// The request that submitting `form` of `document` makes. Values go out
// in the page's encoding (or the form's accept-charset when that is
// windows-1250 or utf-8); a character CP1250 lacks becomes "?".
Expected<HttpRequest> BuildFormSubmission(const HtmlDocument& document,
                                          const HtmlForm& form);

}  // namespace billora
