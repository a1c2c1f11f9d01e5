/*
 * Asks the window manager how thick a frame it would put around a window, then polls until it has
 * answered or the time is up. The request goes to the root window as a client message; the answer
 * comes back as a property on the window itself, which read_extents turns into a value or nothing.
 * Unsupported windows, a missing hint and a timeout all end in four zeros.
 */
#include "platform/x11/frame_extents.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <optional>

namespace corvastel::platform {
namespace {

// How long the window manager gets to answer. It answers at once when it
// answers at all; the bound only keeps a broken one from stalling us.
constexpr auto kAnswerBound = std::chrono::milliseconds(1000);

std::optional<FrameExtents> read_extents(Display* display, ::Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, window, property, 0, 4, False, XA_CARDINAL, &type,
                                        &format, &count, &after, &data);
  std::optional<FrameExtents> extents;
  if (status == Success && type == XA_CARDINAL && format == 32 && count == 4 && data) {
    // Xlib hands out format 32 items as an array of long, 8 bytes each on 64-bit Linux, so reading
    // them as int32_t would mix up the sides.
    const auto* values = reinterpret_cast<const long*>(data);
    extents = FrameExtents{static_cast<int32_t>(values[0]), static_cast<int32_t>(values[1]),
                           static_cast<int32_t>(values[2]), static_cast<int32_t>(values[3])};
  }
  if (data) XFree(data);
  return extents;
}

}  // namespace

FrameExtents expected_frame_extents(GtkWindow* gtk_window) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(gtk_window));
  if (!window || !GDK_IS_X11_WINDOW(window)) return {};
  GdkScreen* screen = gdk_window_get_screen(window);
  // Without this check, a window manager that ignores the request would cost the caller the full
  // waiting time.
  if (!gdk_x11_screen_supports_net_wm_hint(
          screen, gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS")))
    return {};

  Display* display = GDK_WINDOW_XDISPLAY(window);
  const ::Window xid = GDK_WINDOW_XID(window);
  const Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = xid;
  request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(display, GDK_WINDOW_XID(gdk_screen_get_root_window(screen)), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);

  GdkDisplay* gdk_display = gdk_window_get_display(window);
  gdk_x11_display_error_trap_push(gdk_display);
  std::optional<FrameExtents> extents;
  const auto give_up = std::chrono::steady_clock::now() + kAnswerBound;
  for (;;) {
    // Pushes the buffered request out and waits until the server has handled it before the
    // property is read.
    XSync(display, False);
    extents = read_extents(display, xid, property);
    // Four zeros read from the property also count as an answer and end the loop.
    if (extents || std::chrono::steady_clock::now() >= give_up) break;
    g_usleep(2000);
  }
  gdk_x11_display_error_trap_pop_ignored(gdk_display);
  return extents.value_or(FrameExtents{});
}

}  // namespace corvastel::platform
