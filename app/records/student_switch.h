#pragma once
// The teacher's classroom commands: the class list editor (NevsorItem), the
// choice of a student (TanuloSelectClick, also ToolButton8) and the quick
// switch among the class's students (PopupMenu3, PopClick). A change of
// student builds the student's folders and today's work file again, loads
// the student's latest day file into EditorP and shows it.

#include <QDate>
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "engine/records/class_list.h"

class QAction;

namespace billora {

class WindowContext;
class HistoryCommands;
class EvaluationCommand;
class TNevsorForm;
class TTanuloForm;

// Calls into the world; tests answer the dialogs without showing them.
struct StudentSwitchHooks {
  std::function<int(TNevsorForm&)> run_roster;
  std::function<int(TTanuloForm&)> run_choice;
  std::function<QDate()> today = [] { return QDate::currentDate(); };
  std::function<void(int ms)> pause;  // keeps the window answering

  // Every hook by name, for the check that the window fills them all.
  template <typename Visit>
  void ForEachHook(Visit&& visit) {
    visit("run_roster", run_roster);
    visit("run_choice", run_choice);
    visit("today", today);
    visit("pause", pause);
  }
};

class StudentSwitch : public QObject {
  Q_OBJECT

 public:
  StudentSwitch(WindowContext& form, EvaluationCommand& evaluation,
                HistoryCommands& history);

  StudentSwitchHooks& hooks() { return hooks_; }
  // The class's students as the quick switch menu keeps them.
  const std::vector<ClassStudent>& stored_students() const { return stored_; }

  void NevsorItemClick();
  void TanuloSelectClick();
  void PopClick(const QString& caption);

 private:
  void RebuildPopupMenu3();
  // Steps 3 to 6 of a change of student.
  void SwitchTo(const std::string& student_class, const std::string& name,
                const std::string& monogram);
  void ShowLatestWork(const std::string& name);
  bool LoadIntoEditorP(const std::string& path);

  WindowContext& form_;
  EvaluationCommand& evaluation_;
  HistoryCommands& history_;
  StudentSwitchHooks hooks_;
  std::vector<ClassStudent> stored_;
};

}  // namespace billora
