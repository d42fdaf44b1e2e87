/*
 * Sizes a dialog to its content, then centres it over its parent's top-level window, frame
 * included. Without a parent it centres over the primary screen's free area; with neither, the
 * dialog stays where it is.
 */
#include "app/online/dialog_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace billora {

void FitAndCentre(QWidget& dialog) {
  dialog.adjustSize();
  QRect area;
  if (const QWidget* parent = dialog.parentWidget(); parent != nullptr) {
    area = parent->window()->frameGeometry();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen();
             screen != nullptr) {
    area = screen->availableGeometry();
  }
  if (area.isEmpty()) return;
  dialog.move(area.center().x() - dialog.width() / 2,
              area.center().y() - dialog.height() / 2);
}

}  // namespace billora
