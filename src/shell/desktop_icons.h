#pragma once
// The desktop's own icon view: the top-level window of another client whose
// type is _NET_WM_WINDOW_TYPE_DESKTOP (a file manager drawing the desktop).
#include <optional>

#include "platform/x11/x11_desktop.h"

namespace corvastel::shell {

using NativeWindowId = platform::NativeWindowId;

// Looks the icon view up anew at each call (the bottom-most one when several
// clients draw a desktop); changes nothing, needs no open display of the
// caller, prints nothing and may be called from any thread. Nothing when
// none is found.
std::optional<NativeWindowId> find_desktop_listview();

// True when an icon view is found and (any one of them) is on screen.
bool desktop_listview_visible();

// Maps every icon view found; does nothing when there is none. Failures (no
// display, the window gone meanwhile) are silent.
void show_desktop_listview();

// Unmaps every icon view found; does nothing when there is none. Failures
// are silent, as for showing it.
void hide_desktop_listview();

}  // namespace corvastel::shell
