#pragma once
// How the main window answers a resize: it is never wider than 1024 pixels,
// and a student cannot shrink it out of the way of the typing: a window made
// too small while a work is in progress becomes a strip half the width of
// the one first shown.

#include <optional>

namespace billora {

inline constexpr int kMaxWindowWidth = 1024;
// Below either of these the window counts as shrunk.
inline constexpr int kShrunkWidth = 500;
inline constexpr int kShrunkHeight = 300;
// The strip a shrunk window becomes while a work is in progress.
inline constexpr int kStripWidthMargin = 12;
inline constexpr int kStripHeight = 100;

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

struct ResizeContext {
  WindowSize remembered;          // RememberedSize (the first shown size)
  bool teacher_mode = false;      // TeacherMode
  bool work_in_progress = false;  // keystrokes counted and a snapshot taken
};

// The size the window is to take after it was resized to `now`; nullopt
// when it may stay as it is. A teacher's shrunk window gets back the
// remembered width and half the remembered height; a student's, only while
// typing, half the remembered width less 12 by 100.
std::optional<WindowSize> ResizedWindow(WindowSize now,
                                        const ResizeContext& context);

}  // namespace billora
