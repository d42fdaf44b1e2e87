#include <httplib.h>

#include "http/resource_paths.h"
#include "http/routes.h"
#include "pages/html.h"
#include "pages/results_page.h"
#include "store/store.h"

namespace billora {
namespace {

constexpr const char* kHtmlType = "text/html; charset=utf-8";

void AddBoard(httplib::Server& server, const RouteContext& context,
              std::string_view path, UploadPage board) {
  server.Get(std::string(path),
             [context, board](const httplib::Request&, httplib::Response& res) {
               const std::vector<ResultRow> rows =
                   context.store->Results(PageName(board), kResultsPageRows);
               res.set_header("Cache-Control", "no-store");
               res.set_content(ResultsPage(board, rows), kHtmlType);
             });
}

}  // namespace

void AddResultsRoutes(httplib::Server& server, const RouteContext& context) {
  AddBoard(server, context, kPracticeResultsPath, UploadPage::kPractice);
  AddBoard(server, context, kCompetitionResultsPath, UploadPage::kCompetition);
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
