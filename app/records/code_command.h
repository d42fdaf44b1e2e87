#pragma once
// CodeItemClick: Eszközök > "&Dekódolás" (Ctrl+D) turns the work code a
// teacher selected in a displayed work back into the computer and user it
// was written on, and tells whether the student's work file of the day was
// changed outside the program. Teacher mode only.

#include <QObject>
#include <string>

namespace billora {

class WindowContext;

class CodeCommand : public QObject {
  Q_OBJECT

 public:
  explicit CodeCommand(WindowContext& form);

  void CodeItemClick();

 private:
  // The editor's selection, CP1250, a paragraph break as CR LF.
  std::string SelectedText() const;

  WindowContext& form_;
};

}  // namespace billora
