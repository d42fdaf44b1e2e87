#include "engine/shell/window_size_rules.h"

#include <algorithm>

namespace billora {

std::optional<WindowSize> ResizedWindow(WindowSize now,
                                        const ResizeContext& context) {
  WindowSize target = now;
  target.width = std::min(target.width, kMaxWindowWidth);
  if (target.width < kShrunkWidth || target.height < kShrunkHeight) {
    if (context.teacher_mode) {
      target = {context.remembered.width, context.remembered.height / 2};
    } else if (context.work_in_progress) {
      target = {context.remembered.width / 2 - kStripWidthMargin, kStripHeight};
    }
    // The new size is cut to the widest window, as the next resize would.
    target.width = std::min(target.width, kMaxWindowWidth);
  }
  if (target == now) return std::nullopt;
  return target;
}

}  // namespace billora
