#pragma once
// What makes one of our windows a desk window on X11, on the main thread:
// the desktop type, below every other window, out of taskbar and pager, and
// transient for the desktop window of another client when there is one.
#include <optional>

#include "platform/x11/x11_desktop.h"

namespace corvastel::platform {

class Window;

// The window's X11 id; nothing before it is realised or off X11.
std::optional<NativeWindowId> native_window_id(const Window& window);

// Before the window is first shown: the hints that a window manager reads
// when it maps the window (desktop type, skip pager, keep below), and the
// guard that sends the window back to the bottom whenever it is raised.
void prepare_desk_window(Window& window);

// After it is shown: transient for `desktop` (another client's
// desktop window) and moved to the bottom of the stack. Whatever restacks or
// raises the window later, it goes back to the bottom (from the preparation
// on). Failures are ignored.
void attach_desk_window(Window& window, NativeWindowId desktop);

}  // namespace corvastel::platform
