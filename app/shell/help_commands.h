#pragma once
// The settings and help menus' small windows: the page margins
// ("Oldalbeállítások"), the posture help ("Helyes testtartás"), the
// program's description in the editor ("&Ismertető") and the about box
// ("&Névjegy"). The main window creates one and is done.

#include <QObject>
#include <QString>
#include <functional>
#include <string>

namespace billora {

class TAboutBox;
class WindowContext;
class TMargoForm;
class TWebForm;
struct StorageLayout;

// The description document's file name in the data folder.
inline constexpr char kDescriptionFileName[] = "INF_BQ.rtf";
inline constexpr char kDescriptionTitle[] = "Ismertet\xF5";
inline constexpr char kMissingFileWarning[] =
    "Egy f\xE1jl hi\xE1nyzik:\r\n\r\n";

// The description document "&Ismertető" opens: the data folder's own copy
// when there is one (a school may put its own there), else the one installed
// with the program. The data folder's path when neither exists, so that the
// warning names the place a copy is looked for first.
std::string DescriptionFilePath(const StorageLayout& layout);

class HelpCommands : public QObject {
  Q_OBJECT

 public:
  explicit HelpCommands(WindowContext& form);

  void MargoItemClick();
  void TestTartItemClick();
  void IsmertetClick();
  void AboutClick();

  // The windows run through these (QDialog::exec by default); tests look at
  // and answer the open window here.
  std::function<int(TMargoForm&)> exec_margo;
  std::function<int(TWebForm&)> exec_web;
  std::function<int(TAboutBox&)> exec_about;
  // Now as the about box's date-format check reads it; the system's format
  // by default.
  std::function<QString()> date_time_text;

 private:
  void ApplyMargins();

  WindowContext& form_;
};

}  // namespace billora
