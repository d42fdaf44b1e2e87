#include <QApplication>
#include <QCoreApplication>

#include "app/online/online_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/qt_text.h"
#include "app/shell/qt_translations.h"
#include "app/window/startup.h"
#include "engine/shell/document_title.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(
      QString::fromLatin1(billora::kApplicationTitle));
  billora::UseHungarianLocale();
  billora::InstallQtTranslations(app);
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
