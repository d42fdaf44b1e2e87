#pragma once
// A step that takes seconds of computing (an argon2id check) must not stop
// the window: it runs on a thread of its own while this thread's event loop
// goes on painting and running timers. The caller keeps the user from what
// must not happen meanwhile (its buttons off, closing refused).

#include <functional>

namespace billora {

// Runs `work` on another thread and returns when it is done, handling this
// thread's events meanwhile. `work` must not touch widgets.
void RunWithEventsAlive(const std::function<void()>& work);

}  // namespace billora
