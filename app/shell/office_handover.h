#pragma once
// What printing and editing in Writer share: which file the current view
// stands for, the views that lay their text out wide, and the editor's
// content written as an RTF file for the word processor.

#include <initializer_list>
#include <string>

#include "engine/shell/rtf_writer.h"

class QTextEdit;

namespace billora {

class WindowContext;

// A view named by status panel 2 (CP1250).
bool IsViewOneOf(const std::string& view,
                 std::initializer_list<const char*> names);

// Every "¶" out of the editor's text, formats and the modified flag kept.
void RemovePilcrows(QTextEdit* editor);

// The editor's whole content as RTF (paragraph right indents at 0, so the
// text runs to the page's margin); false when the file cannot be written.
// A picture, when given, follows the text.
bool WriteEditorAsRtf(QTextEdit* editor, const std::string& path,
                      const RtfPicture* picture = nullptr);

// The views whose text is laid out for evaluation: 1.5 cm left, 1 cm right.
inline constexpr double kWideLeftCm = 1.5;
inline constexpr double kWideRightCm = 1.0;

}  // namespace billora
