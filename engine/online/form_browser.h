#pragma once
// A small browser without a window, in place of the embedded web-browser
// control: it loads pages, keeps the current document, fills in and
// submits its forms and reads its text. Loading runs in the background of
// the HTTP session and advances while the caller waits (Waiter), as a
// browser control loads while its program processes messages; until a new
// page has arrived the previous one stays the current document.

#include <string>
#include <string_view>

#include "engine/online/html_document.h"
#include "engine/online/http_session.h"

namespace billora {

class FormBrowser {
 public:
  explicit FormBrowser(HttpSession& session);
  ~FormBrowser();
  FormBrowser(const FormBrowser&) = delete;
  FormBrowser& operator=(const FormBrowser&) = delete;

  // Starts loading the page; clears the page-loaded flag.
  void Navigate(std::string_view url);

  // Gives up the page being loaded; the current document stays.
  void Stop();

  // Set when a page has arrived (whatever its HTTP status, as a browser
  // shows an error page too); cleared by each navigation.
  bool page_loaded() const { return page_loaded_; }
  void ClearPageLoaded() { page_loaded_ = false; }
  // The last navigation ended without any page (no server, timeout, an
  // address that is not http or https).
  bool navigation_failed() const { return navigation_failed_; }
  // Why the last navigation failed, or why the page that arrived was not
  // read (too large, too deeply nested: it counts as an empty page).
  const std::string& last_error() const { return last_error_; }
  bool loading() const;

  // The current document, or null before the first page.
  const HtmlDocument* document() const;

  // Sets the value of the element of that name in form `form_number` of
  // the current document: an INPUT's or a TEXTAREA's value, or the choice of
  // a SELECT (the first option with that value; none when no option has
  // it). A missing form or element, or another tag, is left alone. `value`
  // is CP1250.
  void WebFormSetFieldValue(int form_number, std::string_view value,
                            std::string_view field_name);

  // Submits form `form_number` of the current document with its method to
  // its action; the answer becomes the current document when it arrives.
  // False when there is no such form or its action is no web address.
  bool WebFormSubmit(int form_number);

  // The body's text as the page shows it: CP1250, CR LF lines; empty
  // without a document.
  std::string BodyInnerText() const;

 private:
  void Load(HttpRequest request);

  HttpSession& session_;
  HtmlDocument document_;
  bool has_document_ = false;
  bool page_loaded_ = false;
  bool navigation_failed_ = false;
  std::string last_error_;
  HttpSession::TransferId transfer_ = 0;
};

// The form with that number in the document's forms, or null.
HtmlForm* WebFormGet(int form_number, HtmlDocument& document);
const HtmlForm* WebFormGet(int form_number, const HtmlDocument& document);

}  // namespace billora
