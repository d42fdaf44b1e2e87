/*
 * Helpers shared by printing and editing in Writer: matching a view name against a list, stripping
 * pilcrows from the editor, and writing the editor's content as an RTF file.
 */
#include "app/shell/office_handover.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <utility>

#include "app/shell/rich_text_bridge.h"
#include "engine/records/durable_file.h"
#include "engine/shell/rtf_writer.h"
#include "engine/shell/storage_paths.h"

namespace billora {

bool IsViewOneOf(const std::string& view,
                 std::initializer_list<const char*> names) {
  for (const char* name : names) {
    // An exact string match decides, and an empty list matches nothing.
    if (view == name) return true;
  }
  return false;
}

void RemovePilcrows(QTextEdit* editor) {
  QTextDocument* document = editor->document();
  const bool modified = document->isModified();
  const QString pilcrow(QChar(0x00B6));
  QTextCursor found = document->find(pilcrow);
  while (!found.isNull()) {
    found.removeSelectedText();
    // Each search starts from the cursor just used, so it continues past the removed sign.
    found = document->find(pilcrow, found);
  }
  // Restoring the flag keeps the removal from marking the document as changed.
  document->setModified(modified);
}

bool WriteEditorAsRtf(QTextEdit* editor, const std::string& path,
                      const RtfPicture* picture) {
  StyledDocument document = ToStyledDocument(*editor->document());
  for (Paragraph& paragraph : document.paragraphs) {
    // Only the converted copy is changed, and the editor keeps its own indents.
    paragraph.format.right_indent = 0;
  }
  std::string rtf = WriteRtf(document);
  if (picture != nullptr) rtf = WithPictureAtEnd(std::move(rtf), *picture);
  return ReplaceFileDurably(NativePath(path), rtf).ok();
}

}  // namespace billora
