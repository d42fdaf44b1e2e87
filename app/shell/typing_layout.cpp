#include "app/shell/typing_layout.h"

#include <QTextDocument>
#include <QTextEdit>

#include "app/shell/typing_document_layout.h"

namespace billora {
namespace {

TypingDocumentLayout* LayoutOf(QTextEdit* editor) {
  QTextDocument* document = editor->document();
  if (auto* layout =
          qobject_cast<TypingDocumentLayout*>(document->documentLayout())) {
    return layout;
  }
  // The document owns its layout; the editor follows the exchange.
  auto* layout = new TypingDocumentLayout(document);
  document->setDocumentLayout(layout);
  return layout;
}

}  // namespace

void ApplyTypingWidth(QTextEdit* editor, int width) {
  TypingDocumentLayout* layout = LayoutOf(editor);
  // Every new document asks again: a long one is not laid out anew for it.
  if (layout->width() == width &&
      editor->lineWrapMode() == QTextEdit::FixedColumnWidth &&
      editor->lineWrapColumnOrWidth() == width) {
    return;
  }
  // The wrap column is what the rest of the program reads the width from;
  // with this layout Qt only takes the page width from the viewport.
  editor->setLineWrapMode(QTextEdit::FixedColumnWidth);
  editor->setLineWrapColumnOrWidth(width);
  layout->SetWidth(width);
}

void ApplyNoWrap(QTextEdit* editor) {
  TypingDocumentLayout* layout = LayoutOf(editor);
  if (layout->width() == 0 && editor->lineWrapMode() == QTextEdit::NoWrap)
    return;
  editor->setLineWrapMode(QTextEdit::NoWrap);
  layout->SetWidth(0);
}

}  // namespace billora
