/*
 * Builds the server's page addresses from a base URL. An environment variable may set the base,
 * and a default is used otherwise. OpenServerPage hands the resolved address to the desktop's
 * browser.
 */
#include "online/server_pages.h"

#include <QDesktopServices>

#include "online/endpoints.h"

namespace billora {

QUrl ServerBaseUrl() {
  const QUrl configured(qEnvironmentVariable(kServerBaseVariable));
  // The configured base is taken only if it is valid, uses http or https, and has a host. Any
  // other value falls back to the default.
  const bool usable = configured.isValid() &&
                      (configured.scheme() == QLatin1String("http") ||
                       configured.scheme() == QLatin1String("https")) &&
                      !configured.host().isEmpty();
  QUrl base = usable ? configured : QUrl(QString::fromLatin1(kDefaultServerBase));
  // Without the trailing slash, resolving would replace the last path segment. For example, a base
  // of ".../app" with page "x" would give ".../x" instead of ".../app/x".
  if (!base.path().endsWith(QLatin1Char('/'))) base.setPath(base.path() + QLatin1Char('/'));
  return base;
}

QUrl ServerPageUrl(const char* page) {
  return ServerBaseUrl().resolved(QUrl(QString::fromLatin1(page)));
}

bool OpenServerPage(const char* page) {
  // Returns false when the desktop could not open the address.
  return QDesktopServices::openUrl(ServerPageUrl(page));
}

}  // namespace billora
