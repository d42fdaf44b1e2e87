/*
 * Builds addresses of content-server pages and opens them in the desktop browser. The base address
 * comes from the environment's endpoints when they can be read, otherwise from the defaults. Page
 * paths are resolved against that base.
 */
#include "app/shell/server_pages.h"

#include <QDesktopServices>

#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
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

void ShowServerPage(const char* page, Prompter& prompter) {
  const QUrl url = ServerPageUrl(page);
  // When the browser starts, nothing is shown. Otherwise the user gets the notice with the page's
  // address.
  if (QDesktopServices::openUrl(url)) return;
  prompter.Inform(NoBrowserMessage(url));
}

std::string NoBrowserMessage(const QUrl& page) {
  return "Nincs be\xE1ll\xEDtva webb\xF6ng\xE9sz\xF5 a g\xE9pen, ez\xE9rt "
         "az oldal nem nyithat\xF3 meg.\r\n\r\nAz oldal c\xEDme:\r\n" +
         FromQString(page.toString());
}

}  // namespace billora
