#include "app/typing/key_cap.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>

namespace billora {
namespace {

constexpr int kCaptionMargin = 3;
constexpr int kSmallestCaption = 8;
const QColor kUnlitFace(0xE8, 0xE8, 0xE8);
// A lit key without a finger colour of its own.
const QColor kNeutralLight(0x80, 0x80, 0x80);
const QColor kLightCaptionEdge(0x70, 0x60, 0x00);
const QColor kMarkerColour(0x60, 0x60, 0x60);

// By the eye's weighting of the three primaries: yellow is light, red and
// fuchsia are not.
bool IsLight(const QColor& colour) {
  return 299 * colour.red() + 587 * colour.green() + 114 * colour.blue() >
         150 * 1000;
}

}  // namespace

KeyCap::KeyCap(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  // The keys follow the keyboard, not the mouse.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KeyCap::SetCaptionColour(const QColor& colour) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::ButtonText, colour);
  setPalette(palette);
}

QColor KeyCap::CaptionColour() const {
  return palette().color(QPalette::ButtonText);
}

void KeyCap::SetCaptionPixelSize(int pixels, bool bold) {
  pixel_size_ = pixels;
  bold_ = bold;
}

QSize KeyCap::sizeHint() const { return {36, 36}; }

QFont KeyCap::CaptionFont(const QString& text) const {
  QFont font(QStringLiteral("Arial"));
  font.setBold(bold_);
  const int room = width() - 2 * kCaptionMargin;
  for (int pixels = pixel_size_; pixels >= kSmallestCaption; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetrics(font).horizontalAdvance(text) <= room) break;
  }
  return font;
}

void KeyCap::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QColor caption_colour = CaptionColour();
  const bool lit = isDown();
  QColor fill = kUnlitFace;
  QColor text_colour = caption_colour;
  if (lit) {
    fill = caption_colour == QColor(Qt::black) ? kNeutralLight : caption_colour;
    text_colour = IsLight(fill) ? QColor(Qt::black) : QColor(Qt::white);
  }
  // A raised key, or a sunken one while it is struck.
  painter.setPen(
      QPen(lit ? QColor(0x40, 0x40, 0x40) : QColor(0xA0, 0xA0, 0xA0), 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(face, 4, 4);
  if (!lit) {
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(QPointF(4, 1.5), QPointF(width() - 4, 1.5));
  }

  const QString text = picture_text_.isEmpty() ? this->text() : picture_text_;
  const QRect text_rect = rect().translated(lit ? QPoint(1, 1) : QPoint(0, 0));
  painter.setFont(CaptionFont(text));
  if (!lit && IsLight(text_colour)) {
    // A yellow caption on the light face needs an edge to be read.
    painter.setPen(kLightCaptionEdge);
    for (const QPoint& step :
         {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
      painter.drawText(text_rect.translated(step), Qt::AlignCenter, text);
    }
  }
  painter.setPen(text_colour);
  painter.drawText(text_rect, Qt::AlignCenter, text);
  if (marker_) {
    // A dot in the corner: a mark over the letter would read as an accent.
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit ? text_colour : kMarkerColour);
    painter.drawEllipse(QRectF(4, 4, 5, 5).translated(text_rect.topLeft()));
  }
}

}  // namespace billora
