#pragma once
// The etalon choice and the work choice: choosing the text to copy and
// starting the work (EtlKijelolClick, EtlMegnezClick), and choosing a stored
// work to evaluate (DolgBetoltClick, DolgMegnezClick). Built once by the
// main window after the writing aids; it connects its menu commands and the
// typing's call for an etalon. The file dialogs are the document commands'.

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "engine/records/etalon_analysis.h"
#include "engine/records/work_analysis.h"

class QMenu;

namespace billora {

class WindowContext;
class WritingAids;
class EvaluationCommand;

// Calls into parts that live elsewhere. An empty hook leaves its step out.
struct ChoiceHooks {
  // A task series was found or confirmed: the task series takes the etalon
  // over and the choice ends. Without it the etalon is used as an ordinary
  // one.
  std::function<void(const EtalonScan& scan)> run_task_series;
  // The results register exports the evaluated work instead of a new
  // choice; true when it did.
  std::function<bool()> export_result;
  // The word-processor route of a work that is not RTF (or any file in
  // file-pick mode). Without it such a file is refused with a message.
  std::function<void(const std::string& path)> load_work_through_word_processor;
  // The stopwatch's duration menu, popped up at a screen point; the item
  // chosen arms the stopwatch. Modal by default.
  std::function<void(QMenu& menu)> pick_duration;
  std::function<void()> beep;
  std::function<void(int ms)> pause;
  // The wall clock (the start mark of the work's duration).
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

  // Every hook by name, for the check that the window fills them all.
  template <typename Visit>
  void ForEachHook(Visit&& visit) {
    visit("run_task_series", run_task_series);
    visit("export_result", export_result);
    visit("load_work_through_word_processor", load_work_through_word_processor);
    visit("pick_duration", pick_duration);
    visit("beep", beep);
    visit("pause", pause);
    visit("now", now);
  }
};

class ChoiceCommands : public QObject {
  Q_OBJECT

 public:
  ChoiceCommands(WindowContext& form, EvaluationCommand& evaluation,
                 WritingAids& aids);
  ~ChoiceCommands() override;

  ChoiceHooks& hooks() { return hooks_; }

  void EtlKijelolClick();
  void EtlMegnezClick();
  void DolgBetoltClick();
  void DolgMegnezClick();

  // The kept text of the last etalon choice: its length (KeptLines is in
  // the program state).
  int kept_length() const { return kept_length_; }
  // The work chosen last, as its view shows it (WorkLines, EnterUse); the
  // evaluation reads the file again.
  const std::optional<StoredWorkAnalysis>& work() const { return work_; }
  // A work's display is parked in EditorD and can be shown again.
  bool work_loaded() const { return work_loaded_; }
  // The last work dialog was cancelled (the text tools read it).
  bool choice_cancelled() const { return choice_cancelled_; }
  // The text tools pick any file through the work choice.
  void SetFilePickMode(bool on) { file_pick_mode_ = on; }
  // The last steps of a work choice, once the editor shows the prepared
  // work: parked in EditorD, read-only, the flags and commands that let it
  // be evaluated and shown again.
  void FinishWorkDisplay(StoredWorkAnalysis analysis);

 private:
  // Etalon choice, in its order.
  bool PrepareForEtalon();
  std::optional<std::string> AskEtalonPath();
  void KeepOrClearTypedText();
  bool LoadEtalon(const std::string& path, bool rtf);
  bool HandedToTaskSeries(const EtalonScan& scan, const std::string& path);
  void ShowAnalysedEtalon(const EtalonAnalysis& analysis);
  void StartWork();
  void FitMarginsToEtalon();
  void AskTimedWriting();

  // Work choice.
  std::optional<std::string> AskWorkPath();
  // The file dialog of a choice, starting in the last chosen file's folder
  // or else in `folder`.
  std::optional<std::string> AskChoicePath(const char* title,
                                           const std::string& last_path,
                                           const std::string& folder);
  void LoadWorkDirectly(const std::string& path);

  // Shared by both views.
  void ResetEditorView();
  void ShowParked(const std::string& mode);
  // The chosen file can be reached, the student asked to retry meanwhile.
  bool Reachable(const std::string& path);
  void Beep();
  void Pause(int ms);

  WindowContext& form_;
  EvaluationCommand& evaluation_;
  WritingAids& aids_;
  ChoiceHooks hooks_;
  int kept_length_ = 0;
  std::optional<StoredWorkAnalysis> work_;
  bool work_loaded_ = false;
  bool choice_cancelled_ = false;
  bool file_pick_mode_ = false;
};

}  // namespace billora
