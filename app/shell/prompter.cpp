/*
 * Puts the Prompter interface on screen or on a script. DialogPrompter maps a message kind and
 * button set to a modal QMessageBox, and the pressed button back to an Answer. ScriptedPrompter
 * records every question and pops queued answers. ShellDialogsOf wraps any Prompter as the
 * engine's show and ask callbacks.
 */
#include "app/shell/prompter.h"

#include <QMessageBox>

#include "app/shell/qt_text.h"

namespace billora {
namespace {

QMessageBox::Icon IconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::kWarning:
      return QMessageBox::Warning;
    case MessageKind::kError:
      return QMessageBox::Critical;
    case MessageKind::kInformation:
      return QMessageBox::Information;
    case MessageKind::kConfirmation:
      return QMessageBox::Question;
  }
  // Reached only for a value outside the enum, which gets no icon.
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk:
      return QMessageBox::Ok;
    case MessageButtons::kYesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::kYesCancel:
      return QMessageBox::Yes | QMessageBox::Cancel;
    case MessageButtons::kYesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::kNoOk:
      return QMessageBox::No | QMessageBox::Ok;
  }
  return QMessageBox::Ok;
}

// What a script answers when it has nothing queued: the safe choice.
Answer DefaultAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk:
      return Answer::kOk;
    case MessageButtons::kYesNo:
    case MessageButtons::kNoOk:
      return Answer::kNo;
    // kYesCancel and kYesNoCancel land here, so every button set that offers Cancel defaults to
    // it.
    default:
      return Answer::kCancel;
  }
}

}  // namespace

ShellDialogs ShellDialogsOf(Prompter& prompter) {
  ShellDialogs dialogs;
  dialogs.show = [&prompter](const ShellMessage& message) {
    prompter.Ask(message.kind, MessageButtons::kOk, message.text);
  };
  // Only kYes gives true; No, or any scripted Cancel or Ok, reads as false.
  dialogs.ask = [&prompter](const ShellMessage& message) {
    return prompter.Ask(message.kind, MessageButtons::kYesNo, message.text) ==
           Answer::kYes;
  };
  return dialogs;
}

Answer DialogPrompter::Ask(MessageKind kind, MessageButtons buttons,
                           const std::string& text) {
  QMessageBox box(IconOf(kind), QStringLiteral("Billora"), MessageText(text),
                  ButtonsOf(buttons), parent_);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::kYes;
    case QMessageBox::No:
      return Answer::kNo;
    case QMessageBox::Cancel:
      return Answer::kCancel;
    // Ok, and any result not listed above, map to kOk.
    default:
      return Answer::kOk;
  }
}

bool DialogPrompter::ConfirmTitled(const std::string& title,
                                   const std::string& text) {
  QMessageBox box(QMessageBox::Question, ToQString(title), MessageText(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  // With No as the default, pressing Enter without choosing declines.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

Answer ScriptedPrompter::Ask(MessageKind kind, MessageButtons buttons,
                             const std::string& text) {
  shown_.push_back({kind, buttons, text});
  // The question is recorded even when the queue is empty and the default answer is given.
  if (answers_.empty()) return DefaultAnswer(buttons);
  Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

}  // namespace billora
