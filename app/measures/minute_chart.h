#pragma once
// The speed of a timed writing minute by minute ("Percenkénti sebesség"):
// keystrokes and corrections of each minute with the mean keystrokes as a
// level line, on screen in a dialog and on paper as a picture under the
// evaluation.

#include <QDialog>

#include "engine/measures/minute_series.h"
#include "engine/shell/rtf_writer.h"

class QChart;
class QChartView;

namespace billora {

inline constexpr char kMinuteKeystrokesName[] = "Leütés percenként";
inline constexpr char kMinuteCorrectionsName[] = "Javítás percenként";
// Followed by the mean, e.g. "Átlag: 121,7 leütés/perc".
inline constexpr char kMinuteAverageName[] = "Átlag: ";

// The chart of the minutes: keystrokes on the left axis, corrections on the
// right, the minutes along the bottom. The caller owns it.
QChart* BuildMinuteChart(const MinuteSeries& series);

// The chart drawn for paper: 16 cm by 8 cm at 150 dots per inch.
RtfPicture MinuteChartPicture(const MinuteSeries& series);

class MinuteChartForm : public QDialog {
  Q_OBJECT

 public:
  explicit MinuteChartForm(const MinuteSeries& series,
                           QWidget* parent = nullptr);

  QChart* chart() const;

 private:
  QChartView* view_ = nullptr;
};

}  // namespace billora
