#pragma once
// The online dialogs open at the size their content asks for, in the middle
// of the window that opened them.

class QWidget;

namespace billora {

// Sizes `dialog` to its layout and centres it on its parent window (on the
// screen without one).
void FitAndCentre(QWidget& dialog);

}  // namespace billora
