#include "app/shell/qt_translations.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>

namespace billora {
namespace {

// The type column names a folder with the word Qt's catalogue lacks.
class HungarianIconProvider : public QFileIconProvider {
 public:
  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return QString::fromUtf8("Fájlmappa");
    return QFileIconProvider::type(info);
  }
};

// The file model writes sizes and dates in the system's locale: the list
// shows them in the program's.
class HungarianFileModel : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr || !index.isValid()) {
      return QIdentityProxyModel::data(index, role);
    }
    const QModelIndex source = mapToSource(index);
    const QLocale hungarian;
    switch (index.column()) {
      case 1:
        if (files->isDir(source)) return QString();
        return SizeText(files->size(source));
      case 3:
        return hungarian.toString(files->lastModified(source),
                                  QLocale::ShortFormat);
      default:
        return QIdentityProxyModel::data(index, role);
    }
  }

 private:
  // As a Hungarian file manager writes them: "0 bájt", "12 KB", "3,4 MB".
  static QString SizeText(qint64 bytes) {
    if (bytes < 1024)
      return QString::number(bytes) + QString::fromUtf8(" bájt");
    return QLocale().formattedDataSize(bytes, 1,
                                       QLocale::DataSizeTraditionalFormat);
  }
};

}  // namespace

bool InstallQtTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_hu"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

void UseHungarianLocale() {
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  std::setlocale(LC_NUMERIC, "C");
}

void MakeFileDialogHungarian(QFileDialog& dialog) {
  // A platform's native dialog speaks the system's language.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  auto* icons = new HungarianIconProvider;
  dialog.setIconProvider(icons);
  // The dialog does not own its icon provider.
  QObject::connect(&dialog, &QObject::destroyed, [icons] { delete icons; });
  dialog.setProxyModel(new HungarianFileModel(&dialog));
}

}  // namespace billora
