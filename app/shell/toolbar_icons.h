#pragma once
// The toolbar's pictures for the alignment, bullet and stopwatch buttons:
// the desktop theme's icon where it has one, else the program's own.

#include <QIcon>

class QToolBar;

namespace billora {

// The theme's `theme_name`, or the bundled picture ":/icons/<bundled>".
QIcon ToolbarIcon(const char* theme_name, const char* bundled);

// Gives the buttons of the bar their pictures and hints.
void ApplyToolbarIcons(QToolBar& bar);

}  // namespace billora
