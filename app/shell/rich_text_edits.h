#pragma once
// The edits the etalon and work choices make to a rich-text editor, with
// formats kept: whole-document copies between the editor and the hidden
// editors, text put in at offsets of the engine's CP1250 text (CR LF
// between paragraphs), the "¶" at paragraph ends, indents and fonts over
// the whole text.

#include <QString>
#include <cstddef>
#include <string_view>

class QTextEdit;

namespace billora {

// Replaces `to`'s content with `from`'s, formats included.
void CopyEditorContent(const QTextEdit* from, QTextEdit* to);

// The text from `offset` to the end becomes `cp1250_text`; what is put in
// takes the format of the character before it.
void ReplaceTextFrom(QTextEdit* editor, std::size_t offset,
                     std::string_view cp1250_text);

// `cp1250_text` put in at `offset`.
void InsertTextAt(QTextEdit* editor, std::size_t offset,
                  std::string_view cp1250_text);

// A "¶" at the end of every paragraph that a line break follows.
void MarkParagraphEnds(QTextEdit* editor);

// Every paragraph's right indent, in points (none below 0).
void SetRightIndent(QTextEdit* editor, int points);

// The whole text in one font at one size.
void SetFontEverywhere(QTextEdit* editor, const QString& family, int points);

}  // namespace billora
