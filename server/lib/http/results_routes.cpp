/*
 * Registers the two results boards, each as an HTML page and a CSV download, plus the index page
 * that links to both. Both boards share one page cache, refreshed after context.board_refresh, and
 * one CSV cache that may be two seconds stale; each is asked by board. Every body goes out through
 * SetEncodedContent with the request, so the encoding follows what the request accepts. These
 * paths are the ones HasOwnRoute reports, so the catch-all resource route never answers them.
 */
#include <httplib.h>

#include <chrono>
#include <memory>

#include "server/lib/http/board_cache.h"
#include "server/lib/http/board_csv_cache.h"
#include "server/lib/http/encoded_answer.h"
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
// Each board gets two routes: its own path for the page, and the same path plus ".csv" for the
// download.
void AddBoard(httplib::Server& server, const RouteContext& context,
              std::string_view path, UploadPage board,
              const std::shared_ptr<BoardCache>& cache,
              const std::shared_ptr<BoardCsvCache>& csv_cache) {
  server.Get(std::string(path),
             [context, board, cache, path = std::string(path)](
                 const httplib::Request& req, httplib::Response& res) {
               // Board pages change as uploads arrive, so neither the page nor the CSV may be
               // stored anywhere.
               res.set_header("Cache-Control", "no-store");
               // A missing "kategoria" or "oldal" parameter reaches the cache as an empty string.
               SetEncodedContent(req, res,
                                 *cache->Page(*context.store, board, path,
                                              req.get_param_value("kategoria"),
                                              req.get_param_value("oldal")),
                                 kHtmlType);
             });
  // The download name is the last path segment plus ".csv": "/eredmenyek/verseny" gives
  // "verseny.csv".
  const std::string file =
      std::string(path.substr(path.rfind('/') + 1)) + ".csv";
  // The route is a pattern: the dot is escaped.
  server.Get(std::string(path) + "\\.csv", [context, board, file, csv_cache](
                                               const httplib::Request& req,
                                               httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_header("Content-Disposition",
                   "attachment; filename=\"" + file + "\"");
    SetEncodedContent(
        req, res, *csv_cache->Get(*context.store, PageName(board)), kCsvType);
  });
}

}  // namespace

void AddResultsRoutes(httplib::Server& server, const RouteContext& context) {
  // One CSV cache and one page cache serve both boards, created once and captured by every route.
  const auto csv_cache = std::make_shared<BoardCsvCache>(kCsvMaxAge);
  const auto cache = std::make_shared<BoardCache>(context.board_refresh);
  AddBoard(server, context, kPracticeResultsPath, UploadPage::kPractice, cache,
           csv_cache);
  AddBoard(server, context, kCompetitionResultsPath, UploadPage::kCompetition,
           cache, csv_cache);
  // Exact path "/", which HasOwnRoute also lists, so a content file at "/" is never served.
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
