/*
 * Waits the given milliseconds by running a nested event loop that a single-shot timer quits.
 */
#include "app/shell/document_hooks.h"

#include <QEventLoop>
#include <QTimer>

namespace billora {

void PauseWithEvents(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace billora
