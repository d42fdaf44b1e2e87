// Any bytes as a web page of the upload channel: reading its forms and body
// text ends, and every form found can be filled in and submitted.
//
// Input layout: byte 0 chooses the Content-Type header the page came with;
// the rest is the page.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/online/form_submission.h"
#include "engine/online/html_document.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

constexpr std::array<std::string_view, 4> kContentTypes = {
    "", "text/html; charset=windows-1250", "text/html; charset=utf-8",
    "text/html"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const std::string_view content_type = kContentTypes[data[0] % 4];
  const std::string_view page(reinterpret_cast<const char*>(data + 1),
                              size - 1);
  billora::HtmlDocument document = billora::ParseHtmlDocument(
      page, "http://127.0.0.1:8080/feltoltes/gyakorlas", content_type);
  Check(!document.base_url.empty());
  for (billora::HtmlForm& form : document.forms) {
    // The upload channel fills in these three fields where they exist.
    for (const char* field : {"email", "name", "message"}) {
      if (billora::FormControl* control = form.Element(field)) {
        control->value = "Kiss \xC1nna \xF5\xFB";
      }
    }
    const billora::Expected<billora::HttpRequest> request =
        billora::BuildFormSubmission(document, form);
    Check(request.has_value() != !request.error().empty());
    billora::UrlEncodeForm(billora::FormDataSet(form));
  }
  return 0;
}
