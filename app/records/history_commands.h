#pragma once
// The history views of the "Előzmények" menu: today's work with the day's
// summary (MaiMunkaClick), an earlier day chosen from the student folder
// (OldItemClick) and the history of one task series with the works of its
// best attempts (FSRItemClick). Each leaves the editor read-only. The menu
// items are enabled while there is something to show; the lists offer the
// student's progress chart.

#include <QDate>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/daily_summary_view.h"

namespace billora {

class HistoryExportForm;
class KeyErrorMapForm;
class KeyMapPeriodForm;
class ProgressChartForm;
class WindowContext;
class TSelFileForm;
class TSelFileForm2;

// Calls into the world; tests answer the dialogs without showing them.
struct HistoryHooks {
  std::function<int(TSelFileForm&)> run_day_list;
  std::function<int(TSelFileForm2&)> run_series_list;
  std::function<int(ProgressChartForm&)> run_chart;
  // The spreadsheet export: its period dialog, then the file to write
  // (UTF-8; empty: cancelled), offered `suggested` first.
  std::function<int(HistoryExportForm&)> run_export_form;
  std::function<std::string(const std::string& suggested)> choose_csv_path;
  // The period map: its choice of works, then the map's window.
  std::function<int(KeyMapPeriodForm&)> run_key_map_period;
  std::function<int(KeyErrorMapForm&)> run_key_error_map;
  // Gives the map's window its drill button (the error map command's).
  std::function<void(KeyErrorMapForm&)> attach_drill;
  std::function<void()> beep;
  std::function<void(int ms)> pause;
  std::function<QDate()> today = [] { return QDate::currentDate(); };

  // Every hook by name, for the check that the window fills them all.
  template <typename Visit>
  void ForEachHook(Visit&& visit) {
    visit("run_day_list", run_day_list);
    visit("run_series_list", run_series_list);
    visit("run_chart", run_chart);
    visit("run_export_form", run_export_form);
    visit("choose_csv_path", choose_csv_path);
    visit("run_key_map_period", run_key_map_period);
    visit("run_key_error_map", run_key_error_map);
    visit("attach_drill", attach_drill);
    visit("beep", beep);
    visit("pause", pause);
    visit("today", today);
  }
};

class HistoryCommands : public QObject {
  Q_OBJECT

 public:
  explicit HistoryCommands(WindowContext& form);
  ~HistoryCommands() override;

  HistoryHooks& hooks() { return hooks_; }

  void MaiMunkaClick();
  void OldItemClick();
  void FSRItemClick();
  // "Táblázat (CSV)": the student's (or the class's) works of a period as
  // a CSV file for the spreadsheet.
  void HistoryCsvClick();
  // "Hibatérkép az időszakra": the keys and fingers the student's errors
  // fell on over a chosen period, on the error map's keyboard.
  void PeriodKeyMapClick();

  // Enables the items that have something to show: "Mai munka" when
  // today's work file is loaded, the lists when the student folder (or
  // "DOLGOZAT/") holds a daily or progress file; the menu with any of them.
  void RefreshMenu();

  // The progress chart of the current student from the folder the lists
  // show, over `parent`.
  void ShowProgressChart(QWidget* parent);

 private:
  // The folder the lists show and the series of an earlier day come from.
  std::string ListFolder() const;
  std::vector<DaySeries> LoadSeries(const std::vector<std::string>& names,
                                    const std::string& folder);
  // Today's steps 2 to 9 on the editor's content.
  void AppendDaySummary(const DayViewInput& input,
                        const std::string& series_folder);
  void FinishView(const char* panel_text);
  bool Reachable(const std::string& path);
  void Beep();

  WindowContext& form_;
  HistoryHooks hooks_;
  QTimer refresh_;  // coalesces the re-checks a reload of EditorP asks for
  bool refreshing_ = false;
};

}  // namespace billora
