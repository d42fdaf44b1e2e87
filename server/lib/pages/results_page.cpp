/*
 * Renders one results board page: a category list shown in fixed-size groups around the category
 * on view, that category's heading, a pager above and below the table when there is more than one
 * page, and a CSV link. BoardPageNumber turns a query value into a page that exists, and
 * BoardPageLink writes the query that the page's links use. Stored texts shown in cells pass
 * through BoardCellText and HtmlEscape before they reach the markup.
 */
#include "server/lib/pages/results_page.h"

#include <algorithm>

#include "server/lib/pages/board_text.h"
#include "server/lib/pages/html.h"

namespace billora {
namespace {

// Any page number from here on is past the last page of any board.
constexpr std::int64_t kPageNumberCap = 1'000'000'000'000;

std::int64_t LastPage(std::int64_t total) {
  // Rounds up, and an empty board still has page 1: a total of two full pages plus one row gives
  // 3.
  return total <= 0 ? 1 : (total + kBoardPageRows - 1) / kBoardPageRows;
}

std::string NumberCell(const std::optional<std::int64_t>& value) {
  return "<td class=\"n\">" + (value ? std::to_string(*value) : "") + "</td>";
}

std::string TextCell(const std::string& text) {
  return "<td>" + HtmlEscape(BoardCellText(text)) + "</td>";
}

// A figure the server did not vouch for stands out for the organiser.
std::string CheckCell(const std::string& figures_check) {
  const bool marked = figures_check != "checked";
  return std::string(marked ? "<td class=\"jelzes\">" : "<td>") +
         HtmlEscape(FiguresCheckLabel(figures_check)) + "</td>";
}

std::string Link(const std::string& href, const std::string& text) {
  return "<a href=\"" + HtmlEscape(href) + "\">" + HtmlEscape(text) + "</a>";
}

// A category's link text, and the label its link asks for: both cut, so
// that rows stored before categories were checked cannot make the list
// long (ReadBoard finds a category by its cut label too).
std::string CategoryLinkText(const std::string& category) {
  // A label of nothing but hidden characters still needs a link text.
  std::string label = BoardCellText(category);
  // A label that is all spaces after cleaning is shown as an en dash, so the link still has text
  // to click.
  if (label.find_first_not_of(' ') == std::string::npos) label = "–";
  return label;
}

std::string CategoryList(const BoardView& view) {
  const std::vector<std::string>& all = view.categories;
  const auto shown = std::find(all.begin(), all.end(), view.category);
  // A category that is not in the list shows the first group.
  const std::size_t index =
      shown == all.end() ? 0 : static_cast<std::size_t>(shown - all.begin());
  // Start of the group holding the index: with ten per list, index 23 gives the group from 20 to
  // 29.
  const std::size_t first = index - index % kCategoriesPerList;
  const std::size_t end = std::min(all.size(), first + kCategoriesPerList);
  std::string list = "<ul class=\"kategoriak\">\n";
  for (std::size_t i = first; i < end; ++i) {
    const std::string& category = all[i];
    const std::string label = CategoryLinkText(category);
    list += "<li>";
    // The category on view is bold and not a link. The others link to their first page by the cut
    // label, which may differ from the cleaned text shown.
    list += category == view.category
                ? "<strong>" + HtmlEscape(label) + "</strong>"
                : Link(BoardPageLink(view.path, CategoryLinkLabel(category), 1),
                       label);
    list += "</li>\n";
  }
  list += "</ul>\n";
  if (all.size() > kCategoriesPerList) {
    // The neighbouring groups of the list, by their first category.
    list += "<p class=\"lapozo\">";
    if (first > 0) {
      // first is a whole multiple of kCategoriesPerList and above zero here, so this index is the
      // previous group's first category.
      const std::string& previous = all[first - kCategoriesPerList];
      list += Link(BoardPageLink(view.path, CategoryLinkLabel(previous), 1),
                   "« Előző kategóriák") +
              " ";
    }
    // Counted from 1 for the reader, for example "21–30. / 45 kategória".
    list += std::to_string(first + 1) + "–" + std::to_string(end) + ". / " +
            std::to_string(all.size()) + " kategória";
    if (end < all.size()) {
      list +=
          " " + Link(BoardPageLink(view.path, CategoryLinkLabel(all[end]), 1),
                     "További kategóriák »");
    }
    list += "</p>\n";
  }
  return list;
}

std::string Table(const BoardView& view) {
  std::string table =
      "<table>\n<tr><th>Helyezés</th><th>Név</th><th>Kategória</th>"
      "<th>Nyelv</th><th>Leütés</th><th>Hiba</th><th>Nettó leütés</th>"
      "<th>Osztályzat</th><th>Leütés/perc</th><th>Perc</th><th>Jelölés</th>"
      "<th>Ellenőrzés</th><th>Feltöltve</th></tr>\n";
  // Places continue across pages: page 3 numbers its first row 2 * kBoardPageRows + 1.
  std::int64_t place = (view.page - 1) * kBoardPageRows;
  for (const ResultRow& row : view.rows) {
    const ResultRecord& r = row.record;
    table += "<tr>" + NumberCell(++place) + TextCell(r.name) +
             TextCell(r.category) + TextCell(LanguageLabel(r.language)) +
             NumberCell(r.keystrokes) + NumberCell(r.errors) +
             NumberCell(r.net_keystrokes) + NumberCell(r.grade) +
             NumberCell(r.speed) + NumberCell(r.minutes) + TextCell(r.marks) +
             CheckCell(r.figures_check) + TextCell(row.uploaded_at) + "</tr>\n";
  }
  return table + "</table>\n";
}

std::string Pager(const BoardView& view) {
  const std::int64_t last = LastPage(view.total);
  std::string pager = "<p class=\"lapozo\">";
  if (view.page > 1) {
    pager += Link(BoardPageLink(view.path, CategoryLinkLabel(view.category),
                                view.page - 1),
                  "« Előző oldal") +
             " ";
  }
  pager += std::to_string(view.page) + ". oldal / " + std::to_string(last);
  if (view.page < last) {
    pager +=
        " " + Link(BoardPageLink(view.path, CategoryLinkLabel(view.category),
                                 view.page + 1),
                   "Következő oldal »");
  }
  return pager + "</p>\n";
}

}  // namespace

std::string CategoryLinkLabel(std::string_view category) {
  return CutToCharacters(category, kBoardTextLength);
}

std::string LanguageLabel(const std::string& language) {
  // Only this stored value gets a display form; the others show as stored.
  return language == "nemet" ? "német" : language;
}

std::string FiguresCheckLabel(const std::string& figures_check) {
  if (figures_check == "preliminary") return "előzetes";
  if (figures_check == "checked") return "ellenőrzött";
  if (figures_check == "differs") return "eltér a beküldöttől";
  // Any other value, the empty one included, reads as not checked.
  return "nem ellenőrzött";
}

std::int64_t BoardPageNumber(std::string_view value, std::int64_t total) {
  // Anything but plain digits, including a sign or an empty value, means page 1.
  if (value.empty() ||
      value.find_first_not_of("0123456789") != std::string_view::npos) {
    return 1;
  }
  std::int64_t page = 0;
  for (const char digit : value) {
    // Capping at each step keeps page * 10 + 9 within int64 for any number of digits. A capped
    // value then clamps to the last page, and 0 clamps to 1.
    page = std::min(page * 10 + (digit - '0'), kPageNumberCap);
  }
  return std::clamp<std::int64_t>(page, 1, LastPage(total));
}

std::string BoardPageLink(std::string_view path, std::string_view category,
                          std::int64_t page) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string link(path);
  link += "?kategoria=";
  for (const char c : category) {
    const auto byte = static_cast<unsigned char>(c);
    // Only unreserved URL characters pass as they are. Every other byte, each byte of a UTF-8
    // character included, becomes %XX, so "a b" gives "a%20b".
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' ||
        c == '~') {
      link += c;
    } else {
      link += '%';
      link += kHex[byte >> 4];
      link += kHex[byte & 0x0F];
    }
  }
  // Page 1 is the default, so its link carries no page number.
  if (page > 1) link += "&oldal=" + std::to_string(page);
  return link;
}

std::string ResultsPage(const BoardView& view) {
  const std::string title = view.board == UploadPage::kCompetition
                                ? "Versenyeredmények"
                                : "Gyakorlási eredmények";
  std::string body = "<h1>" + HtmlEscape(title) + "</h1>\n";
  if (view.categories.empty()) {
    body += "<p>Még nincs feltöltött eredmény.</p>";
    return HtmlPage(title, body);
  }
  body += "<h2>Kategóriák</h2>\n" + CategoryList(view);
  body += "<h2>" + HtmlEscape(BoardCellText(view.category)) + "</h2>\n";
  // Built once and placed both above and below the table; a board of one page shows none.
  const std::string pager = LastPage(view.total) > 1 ? Pager(view) : "";
  body += pager + Table(view) + pager;
  body +=
      "<p>" + Link(view.path + ".csv", "Az egész tábla CSV-fájlban") + "</p>";
  return HtmlPage(title, body);
}

}  // namespace billora
