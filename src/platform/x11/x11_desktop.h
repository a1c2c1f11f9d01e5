#pragma once
// Other clients' windows on the X11 display, seen from any thread: each call
// opens a connection of its own, so nothing here touches GDK's connection
// and no call needs the main thread. Failures (no display, a window gone
// meanwhile) answer the empty value and print nothing.
#include <optional>
#include <vector>

namespace corvastel::platform {

// An X11 window id, the same integer as Xlib's `Window`.
using NativeWindowId = unsigned long;

// The top-level windows of other clients whose _NET_WM_WINDOW_TYPE is
// _NET_WM_WINDOW_TYPE_DESKTOP (a file manager drawing the desktop), mapped or
// not, bottom first. Our own windows never count: those of this process and
// those whose role is a desk window's ("desk-" and more), whichever process
// made them.
std::vector<NativeWindowId> foreign_desktop_windows();

// Maps or unmaps a window of another client.
void set_window_mapped(NativeWindowId window, bool mapped);

// True when the window is mapped and so are all its ancestors.
bool window_viewable(NativeWindowId window);

// True when the window manager's active window is in the full-screen state.
bool active_window_full_screen();

// True when the pointer is over the top-level window of another client that
// is not a desktop-type window. Over nothing, over our own windows or when
// the pointer cannot be read: false.
bool pointer_over_foreign_window();

}  // namespace corvastel::platform
