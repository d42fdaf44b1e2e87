#pragma once
// The main window's size rules (FormResize, FormPaint): never wider than
// 1024 pixels, and not to be shrunk out of the way while a work is typed.
// The window's first shown size is remembered as the measure of both.

#include <QObject>

namespace billora {

class WindowContext;
struct DocumentEnvironment;

class WindowSizing : public QObject {
  Q_OBJECT

 public:
  WindowSizing(WindowContext& form, DocumentEnvironment& environment,
               QObject* parent);

  // The rules applied to the window's current size.
  void FormResize();

  // The editor's text 2 pixels from its sides and from the top edge, and
  // the hidden etalon editor exactly over it.
  void LayOutEditors();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  WindowContext& form_;
  DocumentEnvironment& environment_;
  bool resizing_ = false;
};

}  // namespace billora
