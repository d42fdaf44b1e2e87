/*
 * Shows a dialog that closes itself after the upload package is written. The constructor creates
 * kLineCount plain-text labels and a single-shot timer. showEvent fills the labels with the ready
 * texts, centres the dialog and starts the timer. When the timer fires, Timer1Timer accepts the
 * dialog. In a competition it first shows the summary lines, saves a BMP capture next to the
 * package between two short pauses, and records the file only if saving worked. ShowSummaryWindow
 * runs the dialog modally until it has closed itself.
 */
#include "app/online/sh_form.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTime>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

#include "app/online/dialog_placement.h"
#include "app/shell/document_hooks.h"
#include "app/shell/qt_text.h"
#include "engine/online/result_upload.h"

namespace billora {
namespace {

// The summary lines are cut to this many characters.
constexpr int kLineWidthChars = 80;

// What the window shows before the summary, by line.
std::vector<QString> ReadyTexts() {
  return {
      QString::fromUtf8("             A munka feltöltésre kész"),
      QString(),
      QString::fromUtf8(
          "A feltöltés folyamata  lent, a program állapotsorában látható."),
      QString(),
      QString::fromUtf8("Ellenőrizze a feltöltés eredményességét az online "
                        "eredményjegyzékben."),
  };
}

// The picture of a window as the screen shows it; where the platform
// cannot read the screen back (Wayland, offscreen), as Qt paints it.
QPixmap CaptureWindow(QWidget& window) {
  QPixmap picture;
  const QWindow* handle = window.windowHandle();
  QScreen* screen = handle != nullptr ? handle->screen() : nullptr;
  // The screen is read only when the window already has a native handle with a screen.
  if (screen != nullptr) picture = screen->grabWindow(window.winId());
  // A null picture means the screen could not be read. The widget then paints itself into the
  // picture.
  if (picture.isNull()) {
    picture = window.grab();
  }
  return picture;
}

}  // namespace

TShForm::TShForm(bool competition, std::vector<std::string> summary_lines,
                 std::filesystem::path package_file, QWidget* parent,
                 int timer_ms, PauseFunction pause)
    : QDialog(parent),
      competition_(competition),
      summary_lines_(std::move(summary_lines)),
      package_file_(std::move(package_file)),
      pause_(std::move(pause)) {
  if (!pause_) pause_ = [](int ms) { PauseWithEvents(ms); };
  setObjectName(QStringLiteral("TShForm"));
  setWindowTitle(QString::fromUtf8(" A munka feltöltésre kész"));
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < kLineCount; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() *
                           kLineWidthChars);
    // Plain text keeps characters in the summary lines from being read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    lines_[i] = label;
    layout->addWidget(label);
  }
  timer1_.setObjectName(QStringLiteral("Timer1"));
  timer1_.setSingleShot(true);
  // The timeout is kTimerMs, 5000 ms, unless the caller passes another value.
  timer1_.setInterval(timer_ms);
  connect(&timer1_, &QTimer::timeout, this, &TShForm::Timer1Timer);
}

void TShForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ShowLines(ReadyTexts());
  FitAndCentre(*this);
  // The timer starts on each showing, so the countdown begins only once the window is up.
  timer1_.start();
}

void TShForm::ShowLines(const std::vector<QString>& texts) {
  for (int i = 0; i < kLineCount; ++i) {
    // Labels beyond the given texts are blanked and extra texts are dropped. For example, the five
    // ready texts leave labels 6 and 7 empty.
    lines_[i]->setText(i < static_cast<int>(texts.size()) ? texts[i]
                                                          : QString());
  }
}

void TShForm::Timer1Timer() {
  if (competition_) {
    std::vector<QString> texts;
    for (const std::string& line : summary_lines_) {
      texts.push_back(ToQString(line));
    }
    ShowLines(texts);
    // The pause lets the new lines be painted before the screen is read back. The pause after the
    // save keeps the summary on screen before accept.
    pause_(kCapturePauseMs);
    const std::filesystem::path file =
        SummaryBitmapFile(package_file_, QTime::currentTime().msec());
    // A failed save leaves bitmap_file_ empty, and the dialog still closes.
    if (SaveCapture(file)) bitmap_file_ = file;
    pause_(kCapturePauseMs);
  }
  accept();
}

bool TShForm::SaveCapture(const std::filesystem::path& file) {
  // The active window is this one while it is up; a test without a window
  // manager may have none active.
  QWidget* active = QApplication::activeWindow();
  QWidget& window = active != nullptr ? *active : *this;
  // The path is turned into a QString with QFile::decodeName and saved in BMP format. The result
  // is true only if the save succeeded.
  return CaptureWindow(window).save(QFile::decodeName(file.c_str()), "BMP");
}

void ShowSummaryWindow(QWidget* parent, bool competition,
                       const std::vector<std::string>& summary_lines,
                       const std::filesystem::path& package_file,
                       int timer_ms) {
  // The form lives on the stack, and exec blocks until the timer's accept.
  TShForm form(competition, summary_lines, package_file, parent, timer_ms);
  form.exec();
}

}  // namespace billora
