#pragma once
// The program's texts are CP1250 byte strings; Qt wants QString. The
// conversion happens here and nowhere else.

#include <QString>
#include <string>
#include <string_view>

#include "engine/text/cp1250.h"

namespace billora {

inline QString ToQString(std::string_view cp1250) {
  const std::string utf8 = Cp1250ToUtf8(cp1250);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string FromQString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToCp1250(std::string_view(utf8.constData(), utf8.size()));
}

// CR LF in a message text shows as one line break.
inline QString MessageText(std::string_view cp1250) {
  QString text = ToQString(cp1250);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

}  // namespace billora
