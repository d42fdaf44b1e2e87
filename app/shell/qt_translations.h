#pragma once
// Qt's own texts (the standard buttons of the message boxes, the file
// dialogs) in Hungarian, from the translations installed with Qt.

class QCoreApplication;

namespace billora {

// Installs qtbase's Hungarian catalogue on `app`; false when it is not
// installed (the texts then stay English).
bool InstallQtTranslations(QCoreApplication& app);

}  // namespace billora
