#pragma once
// The progress chart of a student ("Grafikon" in the history lists): per
// day the net keystrokes per minute and the error rate of the timed works,
// two lines over the dates.

#include <QDialog>
#include <string>
#include <vector>

#include "engine/records/progress_chart_data.h"

class QChart;
class QChartView;
class QLabel;

namespace billora {

inline constexpr char kNetSpeedSeriesName[] = "Nettó leütés percenként";
inline constexpr char kErrorRateSeriesName[] = "Hibaezrelék (‰)";

// The chart of the points: the net speed on the left axis, the error rate
// on the right, the days along the bottom. The caller owns it.
QChart* BuildProgressChart(const std::vector<ProgressPoint>& points,
                           const std::string& student_name);

class ProgressChartForm : public QDialog {
  Q_OBJECT

 public:
  ProgressChartForm(const std::vector<ProgressPoint>& points,
                    const std::string& student_name, QWidget* parent = nullptr);

  QChart* chart() const;
  // Shown instead of the chart when no day has a timed work.
  QLabel* EmptyLabel() const { return empty_; }

 private:
  QChartView* view_ = nullptr;
  QLabel* empty_ = nullptr;
};

}  // namespace billora
