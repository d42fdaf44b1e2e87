#pragma once
// TMainForm: the program's one long-lived window. It owns the editor and the
// hidden documents, the status bar, the toolbar and the menus, which are
// built here, and the feature commands, which are built and joined together
// where the whole program is put together (app/window/main_form_assembly.cpp).

#include <QMainWindow>
#include <QString>
#include <map>
#include <memory>
#include <string>

#include "app/shell/program_state.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QSpinBox;
class QTextEdit;
class QToolBar;

namespace billora {

class ChoiceCommands;
class DocumentCommands;
class EvaluationCommand;
class HistoryCommands;
class OnlineCommands;
class PopupMenus;
class Prompter;
class RegisterCommands;
class TypingController;
class WordProcessorBridge;
class WritingAids;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(Prompter* prompter = nullptr, QWidget* parent = nullptr);
  ~TMainForm() override;

  QTextEdit* Editor() const { return editor_; }
  QTextEdit* EditorD() const { return editor_d_; }
  QTextEdit* EditorE() const { return editor_e_; }
  QTextEdit* EditorP() const { return editor_p_; }
  Prompter& prompter() const { return *prompter_; }
  ProgramState& state() { return state_; }
  TypingController& typing() { return *typing_; }
  DocumentCommands& documents() { return *documents_; }
  EvaluationCommand& evaluation() { return *evaluation_; }
  WritingAids& aids() { return *aids_; }
  ChoiceCommands& choices() { return *choices_; }
  OnlineCommands& online() { return *online_; }
  HistoryCommands& history() { return *history_; }
  PopupMenus& popups() { return *popups_; }
  RegisterCommands& results_register() { return *register_; }
  WordProcessorBridge& word_processor() { return *word_processor_; }
  const ProgramState& state() const { return state_; }

  // The menu and toolbar actions by their names (menu item or handler name).
  QAction* ActionNamed(const QString& name) const;
  // Enables or disables the action of that name, when there is one.
  void EnableAction(const char* name, bool enabled);

  // Status bar panels 0..3 (CP1250 texts).
  void SetPanelText(int panel, const std::string& text);
  std::string PanelText(int panel) const;
  // Empties panel 3 unless it reports that a folder cannot be reached.
  void ClearPanel3();

 private:
  // The editors, menus, toolbar and status bar, before any command exists.
  void BuildFrame(Prompter* prompter);
  void BuildEditors();
  void BuildStatusBar();
  void BuildMenus();
  void BuildToolBar();
  void ConnectResultsPages();
  QAction* AddAction(QMenu* menu, const char* name, const char* caption_utf8,
                     const QKeySequence& shortcut = {});

  std::unique_ptr<Prompter> owned_prompter_;
  Prompter* prompter_ = nullptr;
  QTextEdit* editor_ = nullptr;
  QTextEdit* editor_d_ = nullptr;
  QTextEdit* editor_e_ = nullptr;
  QTextEdit* editor_p_ = nullptr;
  QLabel* panels_[4] = {};
  QToolBar* tool_bar_ = nullptr;
  QLabel* label1_ = nullptr;
  QCheckBox* hibazas_jelzese_ = nullptr;
  QCheckBox* auto_mozgat_ = nullptr;
  QComboBox* font_name_ = nullptr;
  QSpinBox* font_size_ = nullptr;
  std::map<QString, QAction*> actions_;
  ProgramState state_;
  std::unique_ptr<TypingController> typing_;  // last: it filters the editor's events
  DocumentCommands* documents_ = nullptr;     // a child of the window
  // A child of the window; its mouse filter runs after the evaluation's
  // correction, which takes the right button first.
  PopupMenus* popups_ = nullptr;
  std::unique_ptr<EvaluationCommand> evaluation_;  // before typing_ goes
  std::unique_ptr<WritingAids> aids_;  // plugs into typing_, goes first
  std::unique_ptr<ChoiceCommands> choices_;  // uses aids_, goes before it
  std::unique_ptr<OnlineCommands> online_;  // plugs into evaluation_
  std::unique_ptr<HistoryCommands> history_;
  std::unique_ptr<RegisterCommands> register_;  // plugs into choices_
  // Plugs into documents_ and choices_; goes first.
  std::unique_ptr<WordProcessorBridge> word_processor_;
};

}  // namespace billora
