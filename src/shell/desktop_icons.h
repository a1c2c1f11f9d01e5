#pragma once
// The desktop's own icon view: the top-level window of another client whose
// type is _NET_WM_WINDOW_TYPE_DESKTOP (a file manager drawing the desktop).
#include <optional>

namespace corvastel_lib::shell {

// An X11 window id, the same integer as Xlib's `Window`.
using NativeWindowId = unsigned long;

// Looks the icon view up anew at each call; changes nothing, needs no open
// display of the caller and prints nothing. Nothing when none is found.
std::optional<NativeWindowId> find_desktop_listview();

// Maps the icon view when one is found; does nothing otherwise. Failures
// (no display, the window gone meanwhile) are silent.
void show_desktop_listview();

// Unmaps the icon view when one is found; does nothing otherwise. Failures
// are silent, as for showing it.
void hide_desktop_listview();

}  // namespace corvastel_lib::shell
