#include "app/shell/slow_work.h"

#include <QEventLoop>
#include <QMetaObject>
#include <thread>

namespace billora {

void RunWithEventsAlive(const std::function<void()>& work) {
  QEventLoop loop;
  std::thread worker([&] {
    work();
    // Queued: a quit posted before exec() starts is still seen by it.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  // The loop also ends when the program is told to quit; the work's data
  // lives here, so it is waited for all the same.
  worker.join();
}

}  // namespace billora
