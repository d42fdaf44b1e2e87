#pragma once
// TTablaForm: the always-on-top window that shows the etalon while it is
// copied, with its one read-only memo MemoT. It never takes the typing: a
// key pressed in it goes on to the editor, a click highlights the clicked
// line and hands the focus back.

#include <QWidget>
#include <functional>

#include "engine/typing/etalon_display.h"

class QKeyEvent;
class QPlainTextEdit;
class QTextEdit;

namespace billora {

class TTablaForm : public QWidget {
  Q_OBJECT

 public:
  TTablaForm(QWidget* parent, QTextEdit* editor);

  QPlainTextEdit* MemoT() const { return memo_; }

  void Fill(const EtalonDisplay& display);
  void HighlightLine(int line);
  void Select(const MemoSelection& selection);
  void RemoveHighlight();
  // The highlighted stretch in memo offsets; none when nothing is selected.
  std::optional<MemoSelection> Highlight() const;

  // The live spelling check's yellow, and the aqua it returns to.
  void SetFlash(bool yellow);
  bool flashing() const { return flashing_; }

  // OnClickMemoT: the line clicked (0-based).
  std::function<void(int line)> line_clicked;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Keys the window gets itself (the window under the mouse gets them
  // when nothing manages the focus).
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void PassKeyOn(QKeyEvent* key);
  void FocusEditor();

  QTextEdit* editor_;
  QPlainTextEdit* memo_ = nullptr;
  EtalonDisplay display_;
  bool flashing_ = false;

 signals:
  void shown();  // OnShow1
};

}  // namespace billora
