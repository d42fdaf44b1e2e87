#include "app/shell/web_form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <algorithm>

// The page lives in the app library's resources; a static library needs
// them registered by name.
static void InitPostureResources() { Q_INIT_RESOURCE(posture); }

namespace billora {
namespace {

constexpr int kBaseDpi = 96;
constexpr int kMinClientWidth = 700;   // wider than this ...
constexpr int kMinClientHeight = 500;  // ... and taller: sized to it
constexpr int kPageWidth = 760;
constexpr int kPageHeight = 730;
constexpr int kDesignedWidth = 600;
constexpr int kDesignedHeight = 450;
constexpr int kFrameWidth = 15;
constexpr int kFrameHeight = 40;

int Scaled(int pixels, int screen_dpi) {
  return screen_dpi * pixels / kBaseDpi;
}

}  // namespace

QSize WebFormFrameSize(const QSize& main_client, int screen_dpi) {
  if (main_client.width() > kMinClientWidth &&
      main_client.height() > kMinClientHeight) {
    return {std::min(main_client.width(), Scaled(kPageWidth, screen_dpi)),
            std::min(main_client.height(), Scaled(kPageHeight, screen_dpi))};
  }
  return {Scaled(kDesignedWidth, screen_dpi),
          Scaled(kDesignedHeight, screen_dpi)};
}

QSize WebFormFrameAllowance(int screen_dpi) {
  return {Scaled(kFrameWidth, screen_dpi), Scaled(kFrameHeight, screen_dpi)};
}

TWebForm::TWebForm(const QSize& main_client, int screen_dpi, QWidget* parent)
    : QDialog(parent) {
  InitPostureResources();
  setObjectName(QStringLiteral("TWebForm"));
  setWindowTitle(QString::fromUtf8("A helyes testtartás"));
  // Resizable and maximisable, but never minimised away from its owner.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);

  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("WebBrowser"));
  browser_->setOpenLinks(false);

  // The outer size the rule gives, less what the frame and caption take: Qt
  // sizes the client area, the browser fills it.
  resize(WebFormFrameSize(main_client, screen_dpi) -
         WebFormFrameAllowance(screen_dpi));
  if (const QScreen* screen = parent != nullptr && parent->screen() != nullptr
                                  ? parent->screen()
                                  : QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  FitBrowser();
  browser_->setSource(kPosturePageUrl);
}

void TWebForm::FitBrowser() { browser_->setGeometry(rect()); }

void TWebForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FitBrowser();
}

}  // namespace billora
