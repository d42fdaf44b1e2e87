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

#include "app/shell/instance_hold.h"
#include "app/shell/program_state.h"
#include "app/shell/window_context.h"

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
class CodeCommand;
class DocumentCommands;
class EvaluationCommand;
class HelpCommands;
class HistoryCommands;
class KeyErrorMapCommand;
class KeyboardCommand;
class OnlineCommands;
class PopupMenus;
class Prompter;
class RegisterCommands;
class StudentSwitch;
class TaskSeriesCommands;
class TextToolCommands;
class TypingController;
class WordProcessorBridge;
class WritingAids;

class TMainForm : public QMainWindow, public WindowContext {
  Q_OBJECT

 public:
  explicit TMainForm(Prompter* prompter = nullptr, QWidget* parent = nullptr);
  ~TMainForm() override;

  QMainWindow& widget() override { return *this; }
  const QMainWindow& widget() const override { return *this; }
  QTextEdit* Editor() const override { return editor_; }
  QTextEdit* EditorD() const override { return editor_d_; }
  QTextEdit* EditorE() const override { return editor_e_; }
  QTextEdit* EditorP() const override { return editor_p_; }
  Prompter& prompter() const override { return *prompter_; }
  ProgramState& state() override { return state_; }
  const ProgramState& state() const override { return state_; }
  DocumentCommands& documents() override { return *documents_; }
  PopupMenus& popups() override { return *popups_; }
  // The single-instance lock start-up takes and closing lets go.
  InstanceHold& instance_hold() override { return instance_hold_; }

  // The features, for the assembly that joins them and for tests; the
  // features themselves are handed the ones they work with.
  TypingController& typing() { return *typing_; }
  EvaluationCommand& evaluation() { return *evaluation_; }
  WritingAids& aids() { return *aids_; }
  ChoiceCommands& choices() { return *choices_; }
  OnlineCommands& online() { return *online_; }
  HistoryCommands& history() { return *history_; }
  RegisterCommands& results_register() { return *register_; }
  WordProcessorBridge& word_processor() { return *word_processor_; }
  KeyboardCommand& keyboard() { return *keyboard_; }
  KeyErrorMapCommand& key_error_map() { return *key_error_map_; }
  CodeCommand& code() { return *code_; }
  StudentSwitch& student_switch() { return *student_switch_; }
  TaskSeriesCommands& task_series() { return *task_series_; }
  HelpCommands& help() { return *help_; }
  TextToolCommands& text_tools() { return *text_tools_; }

  // The menu and toolbar actions by their names (menu item or handler name).
  QAction* ActionNamed(const QString& name) const override;
  // Enables or disables the action of that name, when there is one.
  void EnableAction(const char* name, bool enabled) override;

  // Status bar panels 0..3 (CP1250 texts).
  void SetPanelText(int panel, const std::string& text) override;
  std::string PanelText(int panel) const override;
  // Empties panel 3 unless it reports that a folder cannot be reached.
  void ClearPanel3() override;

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
  InstanceHold instance_hold_;
  // The feature commands in the order the assembly builds them: each may
  // use those above it, and they go in the reverse order.
  std::unique_ptr<TypingController> typing_;
  std::unique_ptr<DocumentCommands> documents_;
  std::unique_ptr<PopupMenus> popups_;
  std::unique_ptr<EvaluationCommand> evaluation_;
  std::unique_ptr<WritingAids> aids_;
  std::unique_ptr<ChoiceCommands> choices_;
  std::unique_ptr<OnlineCommands> online_;
  std::unique_ptr<HistoryCommands> history_;
  std::unique_ptr<RegisterCommands> register_;
  std::unique_ptr<WordProcessorBridge> word_processor_;
  std::unique_ptr<KeyboardCommand> keyboard_;
  std::unique_ptr<KeyErrorMapCommand> key_error_map_;
  std::unique_ptr<CodeCommand> code_;
  std::unique_ptr<StudentSwitch> student_switch_;
  std::unique_ptr<TaskSeriesCommands> task_series_;
  std::unique_ptr<HelpCommands> help_;
  std::unique_ptr<TextToolCommands> text_tools_;
};

}  // namespace billora
