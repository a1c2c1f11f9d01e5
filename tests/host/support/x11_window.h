#pragma once
// What a window manager sees of a GTK window and what it sends it, through
// Xlib. Kept apart from test files: Xlib's macros clash with GoogleTest.
#include <gtk/gtk.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvastel::testing {

// The close request of a window manager (close button, Alt+F4):
// WM_DELETE_WINDOW in a WM_PROTOCOLS client message. The window is realized.
void send_close_request(GtkWidget* window);

// The input field of the window's WM_HINTS: whether the window manager may
// give it the keyboard focus. Nothing when it has no such hint.
std::optional<bool> takes_input_hint(GtkWidget* window);

// Whether a window manager has put the window in a frame of its own and
// shown it there: from then on the window stands where the manager placed it.
bool placed_by_window_manager(GtkWidget* window);
// What a background setter does: a pixmap of width x height pixels (0xRRGGBB,
// rows from the top) published in the root window's _XROOTPMAP_ID and
// ESETROOT_PMAP_ID, on GDK's display.
void publish_root_background(const std::vector<uint32_t>& pixels, int width, int height);
// Both properties removed.
void withdraw_root_background();

}  // namespace corvastel::testing
