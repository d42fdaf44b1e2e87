/*
 * kPictures maps toolbar action object names to a theme icon name, a bundled fallback picture and
 * an optional hint. ApplyToolbarIcons looks up each named action in the bar, skips any that is
 * absent, and sets its icon and, when there is a hint, its text and hint. ToolbarIcon registers
 * the bundled resources before building a resource path.
 */
#include "app/shell/toolbar_icons.h"

#include <QAction>
#include <QToolBar>

#include "app/shell/action_hint.h"

// The resources live in the program's static library: registered by hand.
static void InitToolbarResources() { Q_INIT_RESOURCE(icons); }

namespace billora {
namespace {

struct ButtonPicture {
  const char* button;
  const char* theme_name;
  const char* bundled;
  // The text before "|" becomes the action's text. The whole string is handed to SetActionHint.
  const char* hint_utf8;  // "tooltip| status text"
};

// An entry with a null hint gets only its picture; its text is left as it was.
constexpr ButtonPicture kPictures[] = {
    {"LeftAlign", "format-justify-left", "align-left.png",
     "Balra igazítás| A bekezdés balra igazítása"},
    {"CenterAlign", "format-justify-center", "align-center.png",
     "Középre igazítás| A bekezdés középre igazítása"},
    {"RightAlign", "format-justify-right", "align-right.png",
     "Jobbra igazítás| A bekezdés jobbra igazítása"},
    {"BulletsButton", "format-list-unordered", "bullets.png",
     "Felsorolás| Felsorolásjelek be- és kikapcsolása"},
    {"ToolButton3", "chronometer", "stopwatch.png", nullptr},
};

}  // namespace

QIcon ToolbarIcon(const char* theme_name, const char* bundled) {
  // Registration comes before the ":/icons/" path is built, so the bundled picture can be found.
  InitToolbarResources();
  const QIcon own(QStringLiteral(":/icons/") + QString::fromLatin1(bundled));
  // The theme's icon is used when the desktop theme has one; otherwise the bundled picture is.
  return QIcon::fromTheme(QString::fromLatin1(theme_name), own);
}

void ApplyToolbarIcons(QToolBar& bar) {
  for (const ButtonPicture& picture : kPictures) {
    QAction* button =
        bar.findChild<QAction*>(QString::fromLatin1(picture.button));
    if (button == nullptr) continue;
    button->setIcon(ToolbarIcon(picture.theme_name, picture.bundled));
    if (picture.hint_utf8 != nullptr) {
      const QString hint = QString::fromUtf8(picture.hint_utf8);
      // "Balra igazítás| A bekezdés balra igazítása" gives the text "Balra igazítás".
      button->setText(hint.section(QLatin1Char('|'), 0, 0));
      SetActionHint(button, hint);
    }
  }
}

}  // namespace billora
