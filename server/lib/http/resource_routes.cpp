#include <httplib.h>

#include <chrono>

#include "engine/text/cp1250.h"
#include "server/lib/content/content_bundle.h"
#include "server/lib/content/content_source.h"
#include "server/lib/http/resource_paths.h"
#include "server/lib/http/routes.h"
#include "server/lib/store/store.h"

namespace billora {
namespace {

void NoCaching(httplib::Response& res) {
  // The client forces a fresh copy anyway; intermediaries must not keep an
  // old list or marker either.
  res.set_header("Cache-Control", "no-cache");
}

// Before its time a resource is not there.
bool Withheld(const ContentBundle& bundle, const std::string& path) {
  const auto withheld = bundle.withheld_until.find(path);
  return withheld != bundle.withheld_until.end() &&
         std::chrono::system_clock::now() < withheld->second;
}

}  // namespace

bool HasOwnRoute(std::string_view path) {
  for (const std::string_view routed :
       {std::string_view("/"), kPracticeUploadPath, kCompetitionUploadPath,
        kTestUploadPath, kPracticeResultsPath, kCompetitionResultsPath}) {
    if (path == routed) return true;
  }
  // The boards' CSV files.
  for (const std::string_view board :
       {kPracticeResultsPath, kCompetitionResultsPath}) {
    if (path.size() == board.size() + 4 && path.starts_with(board) &&
        path.ends_with(".csv")) {
      return true;
    }
  }
  // The markers' pattern below: the prefix, at least one character, ".txt".
  return path.starts_with(kMarkerAddressPath) &&
         path.size() >= kMarkerAddressPath.size() + 1 + 4 &&
         path.ends_with(".txt");
}

bool ServesContentFile(const ContentBundle& bundle, std::string_view path) {
  return !HasOwnRoute(path) && bundle.resources.contains(std::string(path));
}

void AddResourceRoutes(httplib::Server& server, const RouteContext& context) {
  const std::string marker_pattern =
      std::string(kMarkerAddressPath) + "(.+)\\.txt";
  server.Get(marker_pattern,
             [context](const httplib::Request& req, httplib::Response& res) {
               NoCaching(res);
               const std::optional<std::string> marker =
                   context.store->Marker(req.matches[1].str());
               if (!marker) {
                 // Empty, so that even a client that keeps an error body sees
                 // no marker (5 bytes or fewer).
                 res.status = 404;
                 return;
               }
               res.set_content(Utf8ToCp1250(*marker), std::string(kListType));
             });

  server.Get(
      ".*", [context](const httplib::Request& req, httplib::Response& res) {
        const std::shared_ptr<const ContentBundle> bundle =
            context.content->Current();
        const auto found = bundle->resources.find(req.path);
        if (found == bundle->resources.end() || Withheld(*bundle, req.path)) {
          res.status = 404;
          return;
        }
        NoCaching(res);
        res.set_content(found->second.body, found->second.content_type);
      });
}

}  // namespace billora
