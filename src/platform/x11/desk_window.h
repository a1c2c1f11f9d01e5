#pragma once
// What makes one of our windows a desk window on X11, on the main thread:
// the desktop type, below every other window, out of taskbar and pager, and
// transient for the desktop window of another client when there is one.
#include <functional>
#include <optional>

#include "platform/x11/desk_cover.h"
#include "platform/x11/x11_desktop.h"

namespace corvastel::platform {

class Window;

// The window's X11 id; nothing before it is realised or off X11.
std::optional<NativeWindowId> native_window_id(const Window& window);

// The desk window's place in the stack is the bottom, or, where another
// client draws the desktop, just over that client's desktop window (as an
// owned window stays over its owner): under every ordinary window, never
// hidden by the desktop it lies on.

// Before the window is first shown: the hints that a window manager reads
// when it maps the window (desktop type, skip pager, keep below), and the
// guards that send the window back to its place whenever it is raised, or a
// desktop window of another client is mapped, raised or made anew over it.
void prepare_desk_window(Window& window);

// After it is shown: transient for `desktop` (another client's desktop
// window) and put back in its place. Failures are ignored.
void attach_desk_window(Window& window, NativeWindowId desktop);

// When another client destroys the window's X window, GTK destroys the
// window with it; `lost` runs afterwards from the main loop, never for a
// window that we destroy ourselves. Main thread.
void on_desk_window_lost(Window& window, std::function<void()> lost);

// Once the window is shown: follows what keeps it from being seen (other
// windows over it, a blank screen) for as long as the window lives; `changed`
// runs on the main thread with each change. Without a display of its own to
// watch on, nothing is ever reported covered.
void watch_desk_cover(Window& window, std::function<void(const DeskCover&)> changed);

// The window's cover as last seen: nothing covered while it is not watched.
DeskCover desk_cover(const Window& window);

}  // namespace corvastel::platform
