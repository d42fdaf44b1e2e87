#pragma once
// How a text editor lays its text out at the typing width: the one place
// that decides where the editor's lines break, so that the lines a student
// sees are the display lines the engine counts and compares.

class QTextEdit;

namespace billora {

// Lays `editor` out in lines of at most `width` characters.
void ApplyTypingWidth(QTextEdit* editor, int width);

}  // namespace billora
