#pragma once
// Reads what keeps a desk window from being seen (see desk_cover.h) on a
// connection of our own.
#include <xcb/xcb.h>

#include <vector>

#include "platform/x11/desk_cover.h"
#include "platform/x11/xcb_display.h"

namespace corvastel::platform {

// The windows over `desk`, as rectangles within it.
std::vector<CoverRect> windows_over(const XcbDisplay& display, xcb_window_t desk);

// Whether the screen saver is on or power management has switched the
// screen off; false where the server has neither extension.
bool screen_blank(const XcbDisplay& display);

// Asks for an event of the screen saver extension on this connection
// whenever the saver starts or stops; nothing without the extension.
void follow_screen_saver(const XcbDisplay& display);

}  // namespace corvastel::platform
