#pragma once
// TWebForm: the posture help ("A helyes testtartás"), a resizable window
// without a minimise button that shows the program's own HTML page with its
// pictures. The page and pictures are Qt resources and the browser reads
// them from there; nothing is written to disk. Esc closes the window.

#include <QDialog>
#include <QSize>
#include <QUrl>

class QTextBrowser;

namespace billora {

// The page as a resource URL; its pictures sit next to it.
inline const QUrl kPosturePageUrl{QStringLiteral("qrc:/posture/testtart.html")};

// The window's outer size for the main window's client area: when that is
// wider than 700 and taller than 500 pixels, at most 760 × 730 at 96 DPI,
// scaled by `screen_dpi`, and no larger than the client area; otherwise the
// designed size.
QSize WebFormFrameSize(const QSize& main_client, int screen_dpi);

// What the window's frame and caption take of that outer size: 15 and 40
// pixels at 96 DPI. The browser gets the rest.
QSize WebFormFrameAllowance(int screen_dpi);

class TWebForm : public QDialog {
  Q_OBJECT

 public:
  TWebForm(const QSize& main_client, int screen_dpi, QWidget* parent = nullptr);

  QTextBrowser* Browser() const { return browser_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitBrowser();

  QTextBrowser* browser_ = nullptr;
};

}  // namespace billora
