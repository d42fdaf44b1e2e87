#pragma once
// Leutesszam, the keystroke-count command (Ctrl+L, ToolButton6): counts the
// text after the header and the selection, shows both, and leaves the
// editor's modified state as it found it.

#include <cstddef>

namespace billora {

class CorrectionSwitch;
class EditorText;
class WindowContext;

class KeystrokeCommand {
 public:
  KeystrokeCommand(WindowContext& form, EditorText& text,
                   CorrectionSwitch& correction_switch);

  void Leutesszam();

  // The snapshot check: a text changed behind the typing rules (neither the
  // snapshot nor the snapshot and one more character) is put back from the
  // snapshot. True when it was put back.
  bool RestoreSnapshotIfChanged();

 private:
  void ColourHeader(std::size_t header_end);

  WindowContext& form_;
  EditorText& text_;
  CorrectionSwitch& correction_switch_;
};

}  // namespace billora
