#pragma once
// What a feature command sees of the main window: its widget (the parent of
// dialogs, its title and geometry), the editors, the message prompter, the
// program state, the menu and toolbar actions, the status bar, and the
// ground-floor commands every feature uses (documents, right-click menus,
// the single-instance hold). Other features are not reached through it: the
// window's assembly hands each feature the ones it works with.

#include <QString>
#include <string>

#include "app/shell/program_state.h"

class QAction;
class QMainWindow;
class QTextEdit;

namespace billora {

class DocumentCommands;
class InstanceHold;
class PopupMenus;
class Prompter;

class WindowContext {
 public:
  virtual QMainWindow& widget() = 0;
  virtual const QMainWindow& widget() const = 0;

  virtual QTextEdit* Editor() const = 0;
  virtual QTextEdit* EditorD() const = 0;
  virtual QTextEdit* EditorE() const = 0;
  virtual QTextEdit* EditorP() const = 0;
  virtual Prompter& prompter() const = 0;
  virtual ProgramState& state() = 0;
  virtual const ProgramState& state() const = 0;

  virtual DocumentCommands& documents() = 0;
  virtual PopupMenus& popups() = 0;
  virtual InstanceHold& instance_hold() = 0;

  // The menu and toolbar actions by their names (menu item or handler name).
  virtual QAction* ActionNamed(const QString& name) const = 0;
  // Enables or disables the action of that name, when there is one.
  virtual void EnableAction(const char* name, bool enabled) = 0;

  // Status bar panels 0..3 (CP1250 texts).
  virtual void SetPanelText(int panel, const std::string& text) = 0;
  virtual std::string PanelText(int panel) const = 0;
  // Empties panel 3 unless it reports that a folder cannot be reached.
  virtual void ClearPanel3() = 0;

 protected:
  ~WindowContext() = default;
};

}  // namespace billora
