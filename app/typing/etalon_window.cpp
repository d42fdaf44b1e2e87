/*
 * TTablaForm shows the etalon's lines in a read-only, non-wrapping, monospaced QPlainTextEdit
 * inside a tool window that stays on top and never takes focus. Fill keeps the EtalonDisplay and
 * joins its lines with LF. Select and Highlight convert between that display's memo offsets and
 * the view's positions through PlainOffset and line_start. Event filters on the memo and its
 * viewport send keys on to the editor, report a clicked line through line_clicked and eat presses.
 * SetFlash switches the background between yellow and cyan.
 */
#include "app/typing/etalon_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/shell/qt_text.h"

namespace billora {

TTablaForm::TTablaForm(QWidget* parent, QTextEdit* editor)
    // A tool window that never takes the keyboard: without a window manager
    // the keys go to the window under the mouse, and they belong to the
    // editor all the same.
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      editor_(editor) {
  setObjectName(QStringLiteral("TablaForm"));
  // Together with WA_ShowWithoutActivating and the memo's NoFocus, this keeps show() from taking
  // focus from the editor.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("MemoT"));
  memo_->setFocusPolicy(Qt::NoFocus);
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(16);
  memo_->setFont(font);
  // The highlight must show while the editor has the focus.
  QPalette palette = memo_->palette();
  palette.setColor(QPalette::Text, Qt::black);
  // The inactive highlight copies the active one, since this window is never the active one.
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  memo_->setPalette(palette);
  // Starts with the cyan background.
  SetFlash(false);
  memo_->installEventFilter(this);
  // Keys arrive at the memo and mouse events at its viewport, hence two filters.
  memo_->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->addWidget(memo_);
}

void TTablaForm::Fill(const EtalonDisplay& display) {
  display_ = display;
  QStringList lines;
  for (const std::string& line : display.lines) lines << ToQString(line);
  // With lines joined by LF there is no break after the last line; Highlight relies on this at the
  // end.
  memo_->setPlainText(lines.join(QLatin1Char('\n')));
  QTextCursor cursor = memo_->textCursor();
  // The caret goes to the start so the view opens at the top.
  cursor.setPosition(0);
  memo_->setTextCursor(cursor);
}

void TTablaForm::HighlightLine(int line) {
  if (auto selection = EtalonFollower::LineSelection(display_, line))
    Select(*selection);
}

void TTablaForm::Select(const MemoSelection& selection) {
  QTextDocument* document = memo_->document();
  // characterCount() - 1 is the last valid position; both ends are clamped to it.
  const int last = std::max(0, document->characterCount() - 1);
  const int start = std::min(display_.PlainOffset(selection.start), last);
  const int end =
      std::min(display_.PlainOffset(selection.start + selection.length), last);
  QTextCursor cursor(document);
  // The anchor sits at the end and the cursor at the start, so ensureCursorVisible scrolls to
  // where the selection begins.
  cursor.setPosition(end);
  cursor.setPosition(start, QTextCursor::KeepAnchor);
  memo_->setTextCursor(cursor);
  memo_->ensureCursorVisible();
}

void TTablaForm::RemoveHighlight() {
  QTextCursor cursor = memo_->textCursor();
  cursor.clearSelection();
  memo_->setTextCursor(cursor);
}

std::optional<MemoSelection> TTablaForm::Highlight() const {
  const QTextCursor cursor = memo_->textCursor();
  if (!cursor.hasSelection()) return std::nullopt;
  // Back from the view's positions to memo offsets (CR LF per line).
  const int end = memo_->document()->characterCount() - 1;
  // A view position becomes a memo offset as line_start of its block plus the column inside the
  // block.
  auto offset = [this, end](int position) {
    // The view has no line break after its last line; the memo has CR LF.
    if (position >= end) return display_.MemoLength();
    const QTextBlock block = memo_->document()->findBlock(position);
    const int line = block.blockNumber();
    if (line >= display_.shown()) return display_.MemoLength();
    return display_.line_start[line] + position - block.position();
  };
  const int start = offset(cursor.selectionStart());
  // The length is the end's memo offset minus the start's.
  return MemoSelection{start, offset(cursor.selectionEnd()) - start};
}

void TTablaForm::SetFlash(bool yellow) {
  flashing_ = yellow;
  QPalette palette = memo_->palette();
  const QColor colour = yellow ? QColor(Qt::yellow) : QColor(Qt::cyan);
  // Base is set for both colour groups, so the colour shows although the window is never active.
  palette.setColor(QPalette::Active, QPalette::Base, colour);
  palette.setColor(QPalette::Inactive, QPalette::Base, colour);
  memo_->setPalette(palette);
}

void TTablaForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  emit shown();
}

void TTablaForm::FocusEditor() {
  if (editor_ == nullptr) return;
  // The editor's window is activated first, since the key or click arrived in this one.
  if (QWidget* window = editor_->window()) window->activateWindow();
  editor_->setFocus();
}

void TTablaForm::PassKeyOn(QKeyEvent* key) {
  // The key belongs to the typing: it goes on to the editor.
  if (editor_ != nullptr) {
    // A new event with the same type, key, modifiers, text, repeat flag and count is sent to the
    // editor.
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(),
                   key->isAutoRepeat(), key->count());
    QApplication::sendEvent(editor_, &copy);
  }
  FocusEditor();
}

void TTablaForm::keyPressEvent(QKeyEvent* event) { PassKeyOn(event); }

void TTablaForm::keyReleaseEvent(QKeyEvent* event) { PassKeyOn(event); }

bool TTablaForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == memo_ && (event->type() == QEvent::KeyPress ||
                           event->type() == QEvent::KeyRelease)) {
    PassKeyOn(static_cast<QKeyEvent*>(event));
    // Returning true keeps the key from the read-only memo.
    return true;
  }
  if (watched == memo_->viewport() &&
      event->type() == QEvent::MouseButtonRelease) {
    const QPoint position =
        static_cast<QMouseEvent*>(event)->position().toPoint();
    // With no wrapping, the block number under the click is the clicked line.
    const int line = memo_->cursorForPosition(position).blockNumber();
    if (line_clicked) line_clicked(line);
    FocusEditor();
    return true;
  }
  if (watched == memo_->viewport() &&
      (event->type() == QEvent::MouseButtonPress ||
       event->type() == QEvent::MouseButtonDblClick)) {
    return true;  // no selection of the student's own
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace billora
