#pragma once
// "Gyakorló szöveg…" of the error map window: a drill of the weak keys of
// the map the window shows (one evaluation's or a period's), made of the
// words of the station's etalons and the program's sample text, shown, and
// saved as an etalon in the etalon folder; on request also added to a task
// series as its next exercise.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "engine/typing/key_error_map.h"
#include "engine/typing/weak_key_drill.h"

class QWidget;

namespace billora {

class KeyErrorMapForm;
class WeakKeyDrillForm;
class WindowContext;

inline constexpr char kNoWeakKeys[] =
    "\r\nA hibat\xE9rk\xE9pen nincs hib\xE1s billenty\xFB,\r\n"
    "nincs mib\xF5l gyakorl\xF3 sz\xF6veget k\xE9sz\xEDteni.";
// The program's sample etalon, in the installed data folder.
inline constexpr char kSampleEtalonFile[] = "samples/etalon.txt";
inline constexpr char kDrillFileFilter[] =
    "Sz\xF6veges f\xE1jl (*.txt)|*.txt|Minden f\xE1jl (*.*)|*.*";
inline constexpr char kDrillSeriesFileName[] = "Gyakorlo_feladatsor.txt";

// "\r\nAz etalonok szavai között nincs olyan, amely ezeket a billentyűket
// gyakoroltatná:\r\n\r\n" + the keys.
std::string NoDrillWordsMessage(const std::vector<int>& keys);

class WeakKeyDrillCommand : public QObject {
  Q_OBJECT

 public:
  explicit WeakKeyDrillCommand(WindowContext& form);

  // Puts the window's "Gyakorló szöveg…" button to work.
  void Attach(KeyErrorMapForm& window);

  void MakeDrill(const KeyErrorMap& map, QWidget* parent);

  // The drill window runs through this (QDialog::exec by default).
  std::function<int(WeakKeyDrillForm&)> exec_form;
  DrillOptions options;

 private:
  std::vector<std::string> PoolTexts() const;
  std::string EtalonFolder() const;
  // The saved path; empty when the user cancelled or the write failed.
  std::string SaveEtalon(const WeakKeyDrill& drill);
  void AddToSeries(const WeakKeyDrill& drill);
  bool MayOverwrite(const std::string& path);

  WindowContext& form_;
};

}  // namespace billora
