#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <string_view>

#include "app/online/online_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/qt_text.h"
#include "app/shell/qt_translations.h"
#include "app/window/startup.h"
#include "engine/shell/document_title.h"

namespace {

constexpr char kUsage[] =
    "usage: billora [FILE]\n"
    "       billora --version | --help\n"
    "  FILE: a work or an etalon to open at start.\n"
    "  --version prints the version once the window system and the\n"
    "  translations are set up, and exits.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(
      QString::fromLatin1(billora::kApplicationTitle));
  billora::UseHungarianLocale();
  billora::InstallQtTranslations(app);
  // After the platform plugin and the translations have loaded, so that an
  // installation missing a library or a plugin fails here, not silently.
  if (first == "--version") {
    std::printf("billora %s\n", BILLORA_VERSION);
    return 0;
  }
  billora::TMainForm form;
  auto* startup = new billora::Startup(
      form,
      billora::RealStartupOptions(
          billora::FromQString(QCoreApplication::applicationDirPath()) + "/"));
  QObject::connect(
      startup, &billora::Startup::Ended, &app,
      [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
  // An online station goes on with the online start; a classroom station is
  // ready for its student.
  QObject::connect(startup, &billora::Startup::Ready, &form,
                   [&form] { form.online().OnlineStart(); });
  if (!startup->FormCreate()) return 1;
  form.show();  // maximised, as start-up set it
  startup->FormShow();
  return app.exec();
}
