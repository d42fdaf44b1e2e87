#include "app/measures/date_time_text.h"

#include <QFileInfo>
#include <QLocale>

#include "app/shell/qt_text.h"

namespace billora {

std::string DateTimeText(const QDateTime& when) {
  if (!when.isValid()) return {};
  const QString date =
      QLocale::system().toString(when.date(), QLocale::ShortFormat);
  return FromQString(date + QLatin1Char(' ') +
                     when.time().toString(QStringLiteral("HH:mm:ss")));
}

std::string FileDateTimeText(const std::string& path) {
  const QFileInfo info(ToQString(path));
  if (!info.exists()) return {};
  return DateTimeText(info.lastModified());
}

}  // namespace billora
