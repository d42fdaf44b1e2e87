#pragma once
// One key of the keyboard practice window: a button face with its caption
// in the colour of the finger that strikes it, the marker of a home-row
// key, and a lit look (the face in that colour) while it is pressed.

#include <QAbstractButton>
#include <QColor>

namespace billora {

class KeyCap : public QAbstractButton {
  Q_OBJECT

 public:
  explicit KeyCap(QWidget* parent = nullptr);

  // The caption's colour; a lit key's face takes it too.
  void SetCaptionColour(const QColor& colour);
  QColor CaptionColour() const;
  // The caption's font size in pixels; a caption wider than the key is drawn
  // smaller.
  void SetCaptionPixelSize(int pixels, bool bold);
  void SetMarker(bool on) { marker_ = on; }
  bool HasMarker() const { return marker_; }
  // Drawn instead of the caption (the "É" key shows its letter as a picture).
  void SetPictureText(const QString& text) { picture_text_ = text; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont CaptionFont(const QString& text) const;

  int pixel_size_ = 22;
  bool bold_ = false;
  bool marker_ = false;
  QString picture_text_;
};

}  // namespace billora
