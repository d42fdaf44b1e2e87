#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

#include "server/lib/http/board_csv_cache.h"
#include "server/lib/http/resource_paths.h"
#include "server/lib/http/routes.h"
#include "server/lib/pages/html.h"
#include "server/lib/pages/results_page.h"
#include "server/lib/store/store.h"

namespace billora {
namespace {

constexpr const char* kHtmlType = "text/html; charset=utf-8";
constexpr const char* kCsvType = "text/csv; charset=utf-8";
// How stale a board's CSV may be while uploads go on.
constexpr std::chrono::seconds kCsvMaxAge{2};
// Reads a page number as it is, before the category's size is known.
constexpr std::int64_t kAnyNumberOfRows =
    std::numeric_limits<std::int64_t>::max() / 2;

// The asked category when the board has it, else the first; the asked page
// within the category's pages. A query value never reaches the store
// unchecked: the category is one the store listed, the offset one of its
// pages.
BoardView ReadBoard(const Store& store, UploadPage board, std::string path,
                    const httplib::Request& req) {
  BoardView view;
  view.board = board;
  view.path = std::move(path);
  const std::string name(PageName(board));
  view.categories = store.BoardCategories(name);
  if (view.categories.empty()) return view;
  const std::string asked = req.get_param_value("kategoria");
  const auto found =
      std::find(view.categories.begin(), view.categories.end(), asked);
  view.category =
      found != view.categories.end() ? *found : view.categories.front();
  // The asked page at once; past the last page, the last page.
  const std::string page = req.get_param_value("oldal");
  const std::int64_t asked_page = BoardPageNumber(page, kAnyNumberOfRows);
  BoardPage rows = store.Board(
      {name, view.category, (asked_page - 1) * kBoardPageRows, kBoardPageRows});
  view.page = asked_page;
  if (rows.rows.empty() && rows.total > 0) {
    view.page = BoardPageNumber(page, rows.total);
    rows = store.Board({name, view.category, (view.page - 1) * kBoardPageRows,
                        kBoardPageRows});
  }
  view.total = rows.total;
  view.rows = std::move(rows.rows);
  return view;
}

void AddBoard(httplib::Server& server, const RouteContext& context,
              std::string_view path, UploadPage board,
              const std::shared_ptr<BoardCsvCache>& csv_cache) {
  server.Get(std::string(path), [context, board, path = std::string(path)](
                                    const httplib::Request& req,
                                    httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_content(ResultsPage(ReadBoard(*context.store, board, path, req)),
                    kHtmlType);
  });
  const std::string file =
      std::string(path.substr(path.rfind('/') + 1)) + ".csv";
  // The route is a pattern: the dot is escaped.
  server.Get(std::string(path) + "\\.csv", [context, board, file, csv_cache](
                                               const httplib::Request&,
                                               httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_header("Content-Disposition",
                   "attachment; filename=\"" + file + "\"");
    res.set_content(*csv_cache->Get(*context.store, PageName(board)), kCsvType);
  });
}

}  // namespace

void AddResultsRoutes(httplib::Server& server, const RouteContext& context) {
  const auto csv_cache = std::make_shared<BoardCsvCache>(kCsvMaxAge);
  AddBoard(server, context, kPracticeResultsPath, UploadPage::kPractice,
           csv_cache);
  AddBoard(server, context, kCompetitionResultsPath, UploadPage::kCompetition,
           csv_cache);
  server.Get("/", [](const httplib::Request&, httplib::Response& res) {
    const std::string body =
        "<h1>Billora</h1>\n<ul>\n<li><a href=\"" +
        std::string(kPracticeResultsPath) +
        "\">Gyakorlási eredmények</a></li>\n<li><a href=\"" +
        std::string(kCompetitionResultsPath) +
        "\">Versenyeredmények</a></li>\n</ul>";
    res.set_content(HtmlPage("Billora", body), kHtmlType);
  });
}

}  // namespace billora
