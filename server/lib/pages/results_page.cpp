#include "pages/results_page.h"

#include "pages/html.h"

namespace billora {
namespace {

std::string LanguageLabel(const std::string& language) {
  return language == "nemet" ? "német" : language;
}

std::string NumberCell(const std::optional<std::int64_t>& value) {
  return "<td class=\"n\">" + (value ? std::to_string(*value) : "") + "</td>";
}

std::string TextCell(const std::string& text) {
  return "<td>" + HtmlEscape(text) + "</td>";
}

}  // namespace

std::string ResultsPage(UploadPage board, const std::vector<ResultRow>& rows) {
  const std::string title = board == UploadPage::kCompetition
                                ? "Versenyeredmények"
                                : "Gyakorlási eredmények";
  std::string body = "<h1>" + HtmlEscape(title) + "</h1>\n";
  if (rows.empty()) {
    body += "<p>Még nincs feltöltött eredmény.</p>";
    return HtmlPage(title, body);
  }
  body +=
      "<table>\n<tr><th>Név</th><th>Kategória</th><th>Nyelv</th>"
      "<th>Leütés</th><th>Hiba</th><th>Nettó leütés</th>"
      "<th>Leütés/perc</th><th>Perc</th><th>Feltöltve</th></tr>\n";
  for (const ResultRow& row : rows) {
    const ResultRecord& r = row.record;
    body += "<tr>" + TextCell(r.name) + TextCell(r.category) +
            TextCell(LanguageLabel(r.language)) + NumberCell(r.keystrokes) +
            NumberCell(r.errors) + NumberCell(r.net_keystrokes) +
            NumberCell(r.speed) + NumberCell(r.minutes) +
            TextCell(row.uploaded_at) + "</tr>\n";
  }
  body += "</table>";
  if (static_cast<int>(rows.size()) >= kResultsPageRows) {
    body += "\n<p>A legutóbbi " + std::to_string(kResultsPageRows) +
            " eredmény látható.</p>";
  }
  return HtmlPage(title, body);
}

}  // namespace billora
