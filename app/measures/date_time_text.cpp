#include "app/measures/date_time_text.h"

#include <QFileInfo>
#include <QLocale>

#include "app/shell/qt_text.h"

namespace billora {

std::string DateTimeText(const QDateTime& when) {
  if (!when.isValid()) return {};
  // The program's locale (Hungarian), not the system's: a header date must
  // not come out in English on a machine set to another language.
  const QString date = QLocale().toString(when.date(), QLocale::ShortFormat);
  return FromQString(date + QLatin1Char(' ') +
                     when.time().toString(QStringLiteral("HH:mm:ss")));
}

std::string FileDateTimeText(const std::string& path) {
  const QFileInfo info(ToQString(path));
  if (!info.exists()) return {};
  return DateTimeText(info.lastModified());
}

}  // namespace billora
