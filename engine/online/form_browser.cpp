/*
 * Drives page loads through the HTTP session and keeps the latest parsed page in document_, which
 * form edits and submissions read or change. Navigate, and a successful WebFormSubmit, go through
 * Load. Load cancels any running transfer and starts a new one whose callback either replaces the
 * document or records the failure. page_loaded_ and navigation_failed_ are reset by each Load and
 * set only in that callback, so a caller polls them while the session advances.
 */
#include "engine/online/form_browser.h"

#include "engine/online/form_submission.h"
#include "engine/text/cp1250.h"

namespace billora {

HtmlForm* WebFormGet(int form_number, HtmlDocument& document) {
  if (form_number < 0 ||
      static_cast<std::size_t>(form_number) >= document.forms.size()) {
    return nullptr;
  }
  return &document.forms[static_cast<std::size_t>(form_number)];
}

const HtmlForm* WebFormGet(int form_number, const HtmlDocument& document) {
  return WebFormGet(form_number, const_cast<HtmlDocument&>(document));
}

FormBrowser::FormBrowser(HttpSession& session) : session_(session) {}

// A running transfer's callback holds this object's pointer, so that transfer is cancelled before
// the object goes.
FormBrowser::~FormBrowser() {
  if (transfer_ != 0) session_.Cancel(transfer_);
}

bool FormBrowser::loading() const {
  return transfer_ != 0 && session_.InFlight(transfer_);
}

const HtmlDocument* FormBrowser::document() const {
  return has_document_ ? &document_ : nullptr;
}

void FormBrowser::Stop() {
  if (transfer_ != 0) session_.Cancel(transfer_);
  transfer_ = 0;
}

void FormBrowser::Navigate(std::string_view url) {
  HttpRequest request;
  request.url = std::string(url);
  Load(std::move(request));
}

void FormBrowser::Load(HttpRequest request) {
  if (transfer_ != 0) session_.Cancel(transfer_);
  page_loaded_ = false;
  navigation_failed_ = false;
  last_error_.clear();
  const std::string requested = request.url;
  transfer_ = session_.Start(
      std::move(request), [this, requested](HttpResponse response) {
        // Cleared first on every outcome, so loading() turns false and a later Load has no
        // finished transfer to cancel.
        transfer_ = 0;
        // With no answer at all, the previous document and has_document_ stay as they were, and
        // page_loaded_ stays false.
        if (!response.answered()) {
          navigation_failed_ = true;
          last_error_ = response.transfer.error();
          return;
        }
        const std::string& url =
            response.final_url.empty() ? requested : response.final_url;
        document_ =
            ParseHtmlDocument(response.body, url, response.content_type);
        // A refused page still replaces the last one, as an empty page: the
        // earlier page's forms and text must not stand in for the answer.
        last_error_ = document_.refusal;
        has_document_ = true;
        page_loaded_ = true;
      });
}

void FormBrowser::WebFormSetFieldValue(int form_number, std::string_view value,
                                       std::string_view field_name) {
  if (!has_document_) return;
  HtmlForm* form = WebFormGet(form_number, document_);
  if (form == nullptr) return;
  FormControl* element = form->Element(field_name);
  if (element == nullptr) return;
  const std::string utf8 = Cp1250ToUtf8(value);
  if (element->tag == "INPUT" || element->tag == "TEXTAREA") {
    element->value = utf8;
  } else if (element->tag == "SELECT") {
    bool chosen = false;
    // Example: for options with values a, b, a and value a, only the first a ends selected. Every
    // other option is cleared, in a multiple list too.
    for (SelectOption& option : element->options) {
      option.selected = !chosen && option.value == utf8;
      chosen = chosen || option.selected;
    }
  }
}

bool FormBrowser::WebFormSubmit(int form_number) {
  if (!has_document_) return false;
  const HtmlForm* form = WebFormGet(form_number, document_);
  if (form == nullptr) return false;
  Expected<HttpRequest> request = BuildFormSubmission(document_, *form);
  // An action that gives no web address leaves the current page and both flags untouched, and only
  // sets last_error_.
  if (!request) {
    last_error_ = request.error();
    return false;
  }
  Load(*std::move(request));
  return true;
}

std::string FormBrowser::BodyInnerText() const {
  if (!has_document_) return "";
  std::string text;
  // The text is converted to CP1250 first, then each newline becomes CR LF, so a\nb gives a\r\nb.
  for (const char c : Utf8ToCp1250(document_.body_text)) {
    if (c == '\n') {
      text += "\r\n";
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace billora
