#pragma once
// Every message box of the program goes through a Prompter, so that tests can
// script the answers and read the texts that were shown.

#include <deque>
#include <string>
#include <vector>

#include "engine/shell/shell_messages.h"  // MessageKind, shared with the engine's messages

class QWidget;

namespace billora {

enum class MessageButtons { kOk, kYesNo, kYesCancel, kYesNoCancel, kNoOk };
enum class Answer { kOk, kYes, kNo, kCancel };

class Prompter {
 public:
  virtual ~Prompter() = default;
  // `text` is CP1250 as quoted in the program's messages.
  virtual Answer Ask(MessageKind kind, MessageButtons buttons,
                     const std::string& text) = 0;

  void Inform(const std::string& text) {
    Ask(MessageKind::kInformation, MessageButtons::kOk, text);
  }
  void Warn(const std::string& text) {
    Ask(MessageKind::kWarning, MessageButtons::kOk, text);
  }
  void Error(const std::string& text) {
    Ask(MessageKind::kError, MessageButtons::kOk, text);
  }
  bool Confirm(const std::string& text) {
    return Ask(MessageKind::kConfirmation, MessageButtons::kYesNo, text) ==
           Answer::kYes;
  }
  // A Yes/No question under a title of its own, No the default button.
  virtual bool ConfirmTitled(const std::string& title,
                             const std::string& text) {
    (void)title;
    return Confirm(text);
  }
};

// The engine's shell messages shown through `prompter`, which must outlive the
// returned callbacks.
ShellDialogs ShellDialogsOf(Prompter& prompter);

// Modal message boxes over a parent window.
class DialogPrompter : public Prompter {
 public:
  explicit DialogPrompter(QWidget* parent) : parent_(parent) {}
  Answer Ask(MessageKind kind, MessageButtons buttons,
             const std::string& text) override;
  bool ConfirmTitled(const std::string& title,
                     const std::string& text) override;

 private:
  QWidget* parent_;
};

// Answers from a script, for tests; records what was asked.
class ScriptedPrompter : public Prompter {
 public:
  struct Shown {
    MessageKind kind;
    MessageButtons buttons;
    std::string text;
  };

  void Queue(Answer answer) { answers_.push_back(answer); }
  Answer Ask(MessageKind kind, MessageButtons buttons,
             const std::string& text) override;
  const std::vector<Shown>& shown() const { return shown_; }
  void Clear() {
    shown_.clear();
    answers_.clear();
  }

 private:
  std::deque<Answer> answers_;
  std::vector<Shown> shown_;
};

}  // namespace billora
