#pragma once
// The typing font as the editors use it. Text shaping is skipped: the
// program's texts are Latin script in a monospace font, where shaping
// changes nothing, and Qt lays a paragraph out whole on every keystroke –
// without shaping a long line-keeping work (one paragraph) costs a third.

#include <QFont>
#include <QString>

namespace billora {

inline QFont EditorFont(const QString& family, int point_size) {
  QFont font(family);
  font.setStyleHint(QFont::Monospace);
  font.setStyleStrategy(QFont::PreferNoShaping);
  font.setPointSize(point_size);
  return font;
}

}  // namespace billora
