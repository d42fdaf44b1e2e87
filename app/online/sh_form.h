#pragma once
// TShForm " A munka feltöltésre kész": shown for five seconds after the work
// package is written. In a competition it then shows the summary of the
// writing and keeps a picture of it beside the package, so that the
// contestant has proof of what was sent even if the upload fails.

#include <QDialog>
#include <QTimer>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QWidget;

namespace billora {

class TShForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kTimerMs = 5000;
  static constexpr int kLineCount = 7;
  static constexpr int kCapturePauseMs = 100;

  // Pause(ms): waits while the window keeps handling its events.
  using PauseFunction = std::function<void(int ms)>;

  // `summary_lines`: CP1250, at most seven are shown. An empty `pause`
  // waits with events.
  TShForm(bool competition, std::vector<std::string> summary_lines,
          std::filesystem::path package_file, QWidget* parent = nullptr,
          int timer_ms = kTimerMs, PauseFunction pause = {});

  QLabel* Line(int index) const { return lines_[index]; }  // 0 … 6
  QTimer& Timer1() { return timer1_; }
  // The capture written when the timer fired; empty before, and outside a
  // competition.
  const std::filesystem::path& BitmapFile() const { return bitmap_file_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Timer1Timer();
  void ShowLines(const std::vector<QString>& texts);
  bool SaveCapture(const std::filesystem::path& file);

  bool competition_;
  std::vector<std::string> summary_lines_;
  std::filesystem::path package_file_;
  PauseFunction pause_;
  std::array<QLabel*, kLineCount> lines_{};
  QTimer timer1_;
  std::filesystem::path bitmap_file_;
};

// ResultUploadHooks::show_summary of the main window: the summary window,
// modal over `parent`, until it has closed itself.
void ShowSummaryWindow(QWidget* parent, bool competition,
                       const std::vector<std::string>& summary_lines,
                       const std::filesystem::path& package_file,
                       int timer_ms = TShForm::kTimerMs);

}  // namespace billora
