/*
 * Turns a form of a parsed page into the HTTP request a browser would send for it. FormDataSet
 * picks the name/value pairs, and BuildFormSubmission resolves the action. It then re-encodes the
 * pairs to CP1250 when the submission charset asks for it, and lays them out as a query string, a
 * urlencoded or text/plain body, or a multipart body whose boundary clashes with no pair.
 */
#include "engine/online/form_submission.h"

#include <cctype>

#include "engine/online/url.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

// A CR LF pair, a lone CR and a lone LF each become one CR LF, so a\rb\nc\r\nd gives
// a\r\nb\r\nc\r\nd.
std::string CrLfLineEnds(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      // Skips the LF of a CR LF pair so it is not written twice.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// Example: the text a b&c is appended as a+b%26c, with two upper-case hex digits per escaped byte.
void AppendEncoded(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '*' || c == '-' || c == '.' || c == '_') {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
}

PageEncoding SubmissionEncoding(const HtmlDocument& document,
                                const HtmlForm& form) {
  // The charsets are searched as substrings, so a list such as utf-8, windows-1250 gives CP1250,
  // which is tested first. A list that matches neither keeps the page's own encoding.
  const std::string_view wanted = form.accept_charset;
  if (wanted.find("windows-1250") != std::string_view::npos ||
      wanted.find("cp1250") != std::string_view::npos) {
    return PageEncoding::kCp1250;
  }
  if (wanted.find("utf-8") != std::string_view::npos)
    return PageEncoding::kUtf8;
  return document.encoding;
}

// A boundary that none of the values contains.
std::string MultipartBoundary(const std::vector<FormEntry>& entries) {
  // Tries numbered candidates from 0 up and returns the first that occurs in no name and no value.
  // Finitely many finite strings can hold only finitely many candidates, so the loop always ends.
  for (int attempt = 0;; ++attempt) {
    const std::string boundary =
        "----BilloraFormBoundary" + std::to_string(attempt);
    bool clash = false;
    for (const FormEntry& entry : entries) {
      if (entry.value.find(boundary) != std::string::npos ||
          entry.name.find(boundary) != std::string::npos) {
        clash = true;
        break;
      }
    }
    if (!clash) return boundary;
  }
}

// Escaping the quote, CR and LF keeps a name inside its quoted string and its header line, so a"b
// gives "a%22b".
std::string QuotedFieldName(std::string_view name) {
  std::string out = "\"";
  for (const char c : name) {
    if (c == '"') {
      out += "%22";
    } else if (c == '\r') {
      out += "%0D";
    } else if (c == '\n') {
      out += "%0A";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::vector<FormEntry> FormDataSet(const HtmlForm& form) {
  std::vector<FormEntry> entries;
  for (const FormControl& control : form.controls) {
    if (control.disabled || control.name.empty()) continue;
    if (control.tag == "BUTTON") continue;
    if (control.tag == "SELECT") {
      // A list gives one entry per chosen, enabled option, so it may add none or several entries
      // under one name.
      for (const SelectOption& option : control.options) {
        if (option.selected && !option.disabled) {
          entries.push_back({control.name, option.value});
        }
      }
      continue;
    }
    if (control.tag == "TEXTAREA") {
      entries.push_back({control.name, CrLfLineEnds(control.value)});
      continue;
    }
    const std::string& type = control.type;
    if (type == "submit" || type == "reset" || type == "button" ||
        type == "image" || type == "file") {
      continue;
    }
    if (type == "checkbox" || type == "radio") {
      if (control.checked) {
        entries.push_back(
            {control.name, control.value.empty() ? "on" : control.value});
      }
      continue;
    }
    entries.push_back({control.name, control.value});
  }
  return entries;
}

std::string UrlEncodeForm(const std::vector<FormEntry>& entries) {
  std::string out;
  for (const FormEntry& entry : entries) {
    if (!out.empty()) out += '&';
    AppendEncoded(entry.name, out);
    out += '=';
    AppendEncoded(entry.value, out);
  }
  return out;
}

Expected<HttpRequest> BuildFormSubmission(const HtmlDocument& document,
                                          const HtmlForm& form) {
  Expected<std::string> action = ResolveUrl(document.base_url, form.action);
  if (!action) return Expected<HttpRequest>::Failure(action.error());
  if (!IsWebAddress(*action)) {
    return Expected<HttpRequest>::Failure("not a web address: " + *action);
  }
  std::vector<FormEntry> entries = FormDataSet(form);
  // Re-encoding happens before any escaping, so the %XX escapes and the multipart bytes are CP1250
  // bytes.
  if (SubmissionEncoding(document, form) == PageEncoding::kCp1250) {
    for (FormEntry& entry : entries) {
      entry.name = Utf8ToCp1250(entry.name);
      entry.value = Utf8ToCp1250(entry.value);
    }
  }
  HttpRequest request;
  // Every method other than post, an empty one included, submits by GET. Example: an action ending
  // in s?old=1#top with one entry q=1 becomes s?q=1. A form without entries still ends in ?.
  if (form.method != "post") {
    // The query of the action gives way to the form's data; a fragment goes.
    std::string url = *action;
    const std::size_t cut = url.find_first_of("?#");
    if (cut != std::string::npos) url.erase(cut);
    request.url = url + "?" + UrlEncodeForm(entries);
    return request;
  }
  request.url = *action;
  request.post = true;
  if (form.enctype == "multipart/form-data") {
    const std::string boundary = MultipartBoundary(entries);
    for (const FormEntry& entry : entries) {
      // Each part is a boundary line, its header, a blank line and the raw value. The closing
      // boundary adds -- after the boundary.
      request.body += "--" + boundary + "\r\n";
      request.body += "Content-Disposition: form-data; name=" +
                      QuotedFieldName(entry.name) + "\r\n\r\n";
      request.body += entry.value + "\r\n";
    }
    request.body += "--" + boundary + "--\r\n";
    request.content_type = "multipart/form-data; boundary=" + boundary;
  } else if (form.enctype == "text/plain") {
    for (const FormEntry& entry : entries) {
      // Names and values go out unescaped, one name=value per CR LF line.
      request.body += entry.name + "=" + entry.value + "\r\n";
    }
    request.content_type = "text/plain";
  } else {
    // Any other enctype, the empty one included, is sent urlencoded.
    request.body = UrlEncodeForm(entries);
    request.content_type = "application/x-www-form-urlencoded";
  }
  return request;
}

}  // namespace billora
