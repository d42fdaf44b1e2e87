/*
 * Builds the HTML of the upload pages: the form for a board, the answer when a submission is
 * stored, and the answer when it is refused. Each page takes its heading and title from PageTitle
 * and is wrapped by HtmlPage. Outside text such as the action or the reason goes through
 * HtmlEscape.
 */
#include "server/lib/pages/upload_pages.h"

#include "engine/online/upload_proof.h"
#include "server/lib/pages/html.h"

namespace billora {
namespace {

// Any value the switch does not match, practice included, falls out of it to the practice title.
std::string_view PageTitle(UploadPage page) {
  switch (page) {
    case UploadPage::kCompetition:
      return "Versenyeredmény feltöltése";
    case UploadPage::kTest:
      return "Feltöltés tesztelése";
    case UploadPage::kPractice:
      break;
  }
  return "Gyakorlási eredmény feltöltése";
}

}  // namespace

std::string UploadFormPage(UploadPage page, std::string_view action) {
  std::string body = "<h1>" + HtmlEscape(PageTitle(page)) + "</h1>\n";
  body += "<form method=\"post\" action=\"" + HtmlEscape(action) +
          "\" accept-charset=\"UTF-8\">\n"
          "<p><label>E-mail: <input type=\"text\" name=\"email\" "
          "size=\"40\"></label></p>\n"
          "<p><label>Név: <input type=\"text\" name=\"name\" "
          "size=\"60\"></label></p>\n"
          "<p><label>Üzenet:<br><textarea name=\"message\" rows=\"20\" "
          "cols=\"100\"></textarea></label></p>\n";
  // The client fills the proof in; a browser cannot, so only the program
  // uploads competition results.
  if (page == UploadPage::kCompetition) {
    body += "<input type=\"hidden\" name=\"" + std::string(kUploadProofField) +
            "\" value=\"\">\n";
  }
  body += "<p><input type=\"submit\" value=\"Küldés\"></p>\n</form>";
  return HtmlPage(PageTitle(page), body);
}

std::string UploadAcceptedPage(UploadPage page, std::int64_t number) {
  std::string body = "<h1>" + HtmlEscape(PageTitle(page)) + "</h1>\n<p>";
  // The marker goes in unescaped and ahead of the number, so the client finds it exactly as it is
  // defined.
  body += std::string(kConfirmationMarker);
  // std::to_string yields only digits and perhaps a minus sign, so the number needs no escaping.
  body += "</p>\n<p>A feltöltés rögzítve, sorszáma: " + std::to_string(number) +
          ".</p>";
  return HtmlPage(PageTitle(page), body);
}

std::string UploadRefusedPage(std::string_view reason) {
  return HtmlPage("Sikertelen feltöltés", "<h1>Sikertelen feltöltés</h1>\n<p>" +
                                              HtmlEscape(reason) + "</p>");
}

}  // namespace billora
