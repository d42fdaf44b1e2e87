#pragma once
// Texts of the status bar's counters and of the keystroke-count command, in
// CP1250, formatted exactly as the status bar shows them.

#include <string>

namespace billora {

// Panel 3 after the keystroke-count command: total and selected keystrokes.
std::string KeystrokeCountStatus(int total, int selected);

// Panel 0: caret line and column, both 1-based.
std::string CaretStatus(int line, int column);

// Panel 3 while typing: text length (CR LF counted as two) and corrections.
std::string TypingStatus(int text_length, int corrections);

// Panel 3 on an evaluation line without errors: keystrokes and errors up to
// the caret line.
std::string EvaluationProgressStatus(int keystrokes, int errors);

// Panel 3 after a new document or a download: the keystroke and
// key-collision counters at zero.
std::string ResetCountersStatus();

// Panel 3 first written by the full reset of a new document: keystrokes and
// syllables at zero.
std::string ResetSyllablesStatus();

// Message of the keystroke-count command.
std::string KeystrokeCountMessage(int total, int selected);

// The selected count as shown: never more than the total after the header.
int SelectedKeystrokesShown(int selected, int total);

}  // namespace billora
