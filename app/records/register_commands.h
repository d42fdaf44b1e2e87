#pragma once
// The results register of a teacher's examination: EredmClick starts and
// stops the recording, LocMenuExpClick stores the result on display through
// TEredmForm, and the register is shown numbered in the editor
// ("Eredmények"). The register can also be saved as a CSV file beside it.
// Built once by the main window after the work choice, whose "Dolgozat"
// command exports first while a recording runs.

#include <QObject>
#include <QTime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/results_register.h"

class QAction;

namespace billora {

class WindowContext;
class EvaluationCommand;

struct RegisterHooks {
  // The dialog of one result; nothing when it was cancelled. The modal
  // TEredmForm by default.
  std::function<std::optional<RegisterEntry>(
      const RegisterEntry& prefill, const std::vector<std::string>& memo_lines)>
      edit_entry;
  // The time of the snapshot copy's name.
  std::function<QTime()> now = [] { return QTime::currentTime(); };
  std::function<void()> beep;

  // Every hook by name, for the check that the window fills them all.
  template <typename Visit>
  void ForEachHook(Visit&& visit) {
    visit("edit_entry", edit_entry);
    visit("now", now);
    visit("beep", beep);
  }
};

class RegisterCommands : public QObject {
  Q_OBJECT

 public:
  RegisterCommands(WindowContext& form, EvaluationCommand& evaluation);
  ~RegisterCommands() override;

  RegisterHooks& hooks() { return hooks_; }

  void EredmClick();
  void LocMenuExpClick();
  // Eszközök > the register as a CSV file beside it.
  void CsvExportClick();
  // The evaluated work exported instead of a new choice, when the register
  // records; true when it did.
  bool ExportFirst();

 private:
  void StartRecording();
  void StopRecording();
  // The register cannot be written: the message, and the recording ends.
  void StopOnWriteFailure();
  void SetRecording(bool on);
  // The register's lines numbered in the editor; false when the save
  // question was cancelled.
  bool ShowRegister(const std::vector<std::string>& lines);

  std::string RegisterText() const;  // ExportFile (CP1250 path text)
  std::filesystem::path RegisterFile() const;

  WindowContext& form_;
  EvaluationCommand& evaluation_;
  RegisterHooks hooks_;
  QAction* export_item_ = nullptr;  // "Eredmény export" of PopupMenu1
};

}  // namespace billora
