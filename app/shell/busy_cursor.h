#pragma once
// The hourglass for as long as a step runs on its own; a dialog that waits
// for the user is shown with the normal cursor.

#include <QApplication>
#include <QCursor>

namespace billora {

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace billora
