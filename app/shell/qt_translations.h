#pragma once
// Qt's own texts (the standard buttons of the message boxes, the file
// dialogs) and its number and date formats in Hungarian, whatever language
// the system is set to.

class QCoreApplication;
class QFileDialog;

namespace billora {

// Installs qtbase's Hungarian catalogue on `app`; false when it is not
// installed (the texts then stay English).
bool InstallQtTranslations(QCoreApplication& app);

// Makes Hungarian the locale every QLocale() formats with, and keeps the C
// library's numbers in the "C" form the files are written in (Qt hands the
// system's locale to the C library when the application starts).
void UseHungarianLocale();

// Qt's own file dialog, with the parts Qt's catalogue leaves English or
// takes from the system's locale (the folder type, sizes, dates) in
// Hungarian.
void MakeFileDialogHungarian(QFileDialog& dialog);

}  // namespace billora
