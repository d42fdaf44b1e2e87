#pragma once
// How a text editor lays its text out at the typing width: the one place
// that decides where the editor's lines break, so that the lines a student
// sees are the display lines the engine counts and compares.

class QTextEdit;

namespace billora {

// Lays `editor` out in the engine's display lines of at most `width`
// characters: a line breaks after the last space that fits, and only a word
// longer than a line is cut. The editor's wrap column reports `width`.
void ApplyTypingWidth(QTextEdit* editor, int width);

// Lays `editor` out without wrapping: every paragraph is one line (the
// evaluation document, whose rows must stay whole).
void ApplyNoWrap(QTextEdit* editor);

}  // namespace billora
