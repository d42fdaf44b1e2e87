#include "app/shell/server_pages.h"

#include <QDesktopServices>

#include "engine/online/endpoints.h"

namespace billora {

QUrl ServerBaseUrl() {
  const Expected<StoredEndpoints> configured = EndpointsFromEnvironment({});
  return QUrl(QString::fromStdString(
      ServerBaseAddress(configured ? *configured : DefaultEndpoints())));
}

QUrl ServerPageUrl(const char* page) {
  return ServerBaseUrl().resolved(QUrl(QString::fromLatin1(page)));
}

bool OpenServerPage(const char* page) {
  return QDesktopServices::openUrl(ServerPageUrl(page));
}

}  // namespace billora
