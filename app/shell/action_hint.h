#pragma once
// A hint as the program writes it, "short hint| longer status text": the
// part before "|" is the tooltip, the part after it the status bar text.

#include <QAction>
#include <QString>

namespace billora {

inline void SetActionHint(QAction* action, const QString& hint) {
  if (action == nullptr) return;
  action->setToolTip(hint.section(QLatin1Char('|'), 0, 0).trimmed());
  action->setStatusTip(hint.section(QLatin1Char('|'), 1).trimmed());
}

}  // namespace billora
