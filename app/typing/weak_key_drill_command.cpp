/*
 * Turns a key-error map into a typing drill for its weakest keys: Attach makes MakeDrill the map
 * window's drill action. MakeDrill builds the drill from a pool of etalon texts, shows it, saves
 * the accepted drill as an etalon and, when the exercise box is checked, adds its lines to a task
 * series file. Each step stops on an empty result, a cancelled dialog or a failed write, reporting
 * through the prompter.
 */
#include "app/typing/weak_key_drill_command.h"

#include <QCheckBox>

#include "app/shell/document_commands.h"
#include "app/shell/document_dialogs.h"
#include "app/shell/prompter.h"
#include "app/shell/window_context.h"
#include "app/typing/key_error_map_form.h"
#include "app/typing/weak_key_drill_form.h"
#include "engine/records/durable_file.h"
#include "engine/records/etalon_choice.h"
#include "engine/records/etalon_texts.h"
#include "engine/records/series_exercise.h"
#include "engine/shell/storage_layout.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

// The separator goes in only before the second and later names, so there is no trailing comma; an
// empty list gives an empty string.
std::string KeyNames(const std::vector<int>& keys) {
  std::string names;
  for (const int key : keys) {
    if (!names.empty()) names += ", ";
    names += KeyName(key);
  }
  return names;
}

}  // namespace

std::string NoDrillWordsMessage(const std::vector<int>& keys) {
  return "\r\nAz etalonok szavai k\xF6z\xF6tt nincs olyan, amely ezeket a "
         "billenty\xFB"
         "ket gyakoroltatn\xE1:\r\n\r\n" +
         KeyNames(keys);
}

WeakKeyDrillCommand::WeakKeyDrillCommand(WindowContext& form) : form_(form) {
  setObjectName(QStringLiteral("WeakKeyDrillCommand"));
}

void WeakKeyDrillCommand::Attach(KeyErrorMapForm& window) {
  window.SetDrillAction([this](const KeyErrorMap& map, QWidget* parent) {
    MakeDrill(map, parent);
  });
}

std::string WeakKeyDrillCommand::EtalonFolder() const {
  return form_.state().startup.layout.data_root + kEtalonFolderName + "/";
}

// The pool is every text of the etalon folder, then the installed sample etalon last, added only
// when an installed data folder exists and the sample reads non-empty.
std::vector<std::string> WeakKeyDrillCommand::PoolTexts() const {
  std::vector<std::string> texts = ReadEtalonTexts(NativePath(EtalonFolder()));
  const std::string installed =
      InstalledDataFolder(form_.state().startup.layout.program_folder);
  if (!installed.empty()) {
    std::string sample =
        ReadEtalonText(NativePath(installed + kSampleEtalonFile));
    if (!sample.empty()) texts.push_back(std::move(sample));
  }
  return texts;
}

void WeakKeyDrillCommand::MakeDrill(const KeyErrorMap& map, QWidget* parent) {
  // The keys the window lists as the weakest.
  const std::vector<int> keys = WeakestKeys(map, kWeakestKeysShown);
  // With no weak keys nothing is read from disk.
  if (keys.empty()) {
    form_.prompter().Inform(kNoWeakKeys);
    return;
  }
  const WeakKeyDrill drill =
      MakeWeakKeyDrill(keys, MakeDrillPool(PoolTexts()), options);
  // An empty covered set means no pool word practises any of the keys, so there is nothing to
  // show.
  if (drill.covered.empty()) {
    form_.prompter().Inform(NoDrillWordsMessage(keys));
    return;
  }
  WeakKeyDrillForm window(drill, parent);
  // When exec_form is set it runs the form instead of the modal exec.
  const int result = exec_form ? exec_form(window) : window.exec();
  if (result != QDialog::Accepted) return;
  // The series step is reached only after the etalon was saved; an empty path stands for a
  // cancelled dialog, a refused overwrite or a failed write.
  if (SaveEtalon(drill).empty()) return;
  if (window.AsExercise()->isChecked()) AddToSeries(drill);
}

// Only an existing file prompts; a new path is written without asking.
bool WeakKeyDrillCommand::MayOverwrite(const std::string& path) {
  if (!IsExistingFile(path)) return true;
  return form_.prompter().Confirm(
      "\r\nM\xE1r van ilyen nev\xFB f\xE1jl:\r\n\r\n" + path +
      "\r\n\r\nFel\xFCl\xEDrja?");
}

// Returns the saved path, or an empty string whenever the drill was not saved, which MakeDrill
// checks.
std::string WeakKeyDrillCommand::SaveEtalon(const WeakKeyDrill& drill) {
  SaveDialogRequest request;
  request.folder = EtalonFolder();
  request.filter = kDrillFileFilter;
  request.default_extension = "txt";
  request.proposed = DrillFileName(drill.covered);
  const std::optional<std::string> path =
      form_.documents().dialogs().ChooseFileToSave(request);
  if (!path || !MayOverwrite(*path)) return "";
  const Expected<void> saved =
      ReplaceFileDurably(NativePath(*path), drill.text);
  if (!saved.ok()) {
    form_.prompter().Error(
        "\r\nA gyakorl\xF3 sz\xF6veg nem menthet\xF5:\r\n\r\n" + *path);
    return "";
  }
  form_.prompter().Inform(
      "\r\nA gyakorl\xF3 sz\xF6veg elmentve:\r\n\r\n" + *path +
      "\r\n\r\nEtalonk\xE9nt kijel\xF6lhet\xF5 (Etalon > Kijel\xF6l).");
  return *path;
}

void WeakKeyDrillCommand::AddToSeries(const WeakKeyDrill& drill) {
  SaveDialogRequest request;
  request.folder = EtalonFolder();
  request.filter = kDrillFileFilter;
  request.default_extension = "txt";
  request.proposed = kDrillSeriesFileName;
  const std::optional<std::string> path =
      form_.documents().dialogs().ChooseFileToSave(request);
  if (!path) return;
  // A series is a plain-text etalon; another file is not written over.
  std::string series;
  // The type check comes before any read, so a wrong kind of path is refused even when no such
  // file exists yet; an existing series that reads empty is refused too, while a new path starts
  // from an empty series.
  if (!IsPlainTextEtalon(*path)) {
    form_.prompter().Warn(std::string("\r\n") + kNotASeries);
    return;
  }
  if (IsExistingFile(*path)) {
    series = ReadEtalonText(NativePath(*path));
    if (series.empty()) {
      form_.prompter().Warn(std::string("\r\n") + kNotASeries);
      return;
    }
  }
  // The error text of a refused addition is shown as it comes back.
  const Expected<AddedExercise> added = AddSeriesExercise(series, drill.lines);
  if (!added.ok()) {
    form_.prompter().Warn("\r\n" + added.error());
    return;
  }
  // The series file is written only once the exercise was added.
  if (!ReplaceFileDurably(NativePath(*path), added->series_text).ok()) {
    form_.prompter().Error("\r\nA feladatsor nem menthet\xF5:\r\n\r\n" + *path);
    return;
  }
  const ExerciseTargets& targets = added->targets;
  // The notice reports the new exercise's code and targets, as returned with the series text.
  form_.prompter().Inform(
      "\r\nA feladatsor \xFAj gyakorlata: " + targets.code + "\r\n\r\n" +
      *path +
      "\r\n\r\nLe\xFCt\xE9s: " + std::to_string(targets.required_keystrokes) +
      ", megengedett hib\xE1k: " + std::to_string(targets.allowed_errors));
}

}  // namespace billora
