#pragma once
// What the online channel needs from the window that runs it: the status
// panel, the hourglass cursor and message boxes. Texts are CP1250. Every
// member may be left unset; an unset one does nothing.

#include <functional>
#include <string>
#include <string_view>

namespace billora {

enum class BoxKind { kWarning, kError, kInformation };

struct ChannelUi {
  std::function<void(std::string_view)> set_status;  // last status panel
  std::function<void(bool)> set_busy;  // hourglass on / normal cursor
  std::function<void(BoxKind, std::string_view)> show_box;  // OK button
  std::function<void()> show_editor;  // make the main editor visible

  void Status(std::string_view text) const {
    if (set_status) set_status(text);
  }
  void Busy(bool busy) const {
    if (set_busy) set_busy(busy);
  }
  void Box(BoxKind kind, std::string_view text) const {
    if (show_box) show_box(kind, text);
  }
  void ShowEditor() const {
    if (show_editor) show_editor();
  }
};

}  // namespace billora
