/*
 * Works on the X server directly, below GTK, so that tests can play or observe a window manager.
 * The functions given a widget first turn it into its Xlib display and window id, while the two
 * for the root background use GDK's default display. That pair shares two root properties: one
 * call publishes them and the other removes them.
 */
#include "x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace corvastel::testing {
namespace {

struct XWindowOf {
  Display* display;
  Window xid;
};

// The widget must be realized: until then its GdkWindow is null and there is no X window to name.
XWindowOf x_window_of(GtkWidget* widget) {
  GdkWindow* window = gtk_widget_get_window(widget);
  return {GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window)};
}

}  // namespace

void send_close_request(GtkWidget* widget) {
  const auto [display, xid] = x_window_of(widget);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xid;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // here the GTK application itself.
  XSendEvent(display, xid, False, NoEventMask, &event);
  XFlush(display);
}

std::optional<bool> takes_input_hint(GtkWidget* widget) {
  const auto [display, xid] = x_window_of(widget);
  XWMHints* hints = XGetWMHints(display, xid);
  if (!hints) return std::nullopt;
  std::optional<bool> input;
  // The field means something only when its flag is set; otherwise the answer stays empty, as for
  // a window without hints.
  if (hints->flags & InputHint) input = hints->input != False;
  XFree(hints);
  return input;
}

bool placed_by_window_manager(GtkWidget* widget) {
  if (!gtk_widget_get_realized(widget)) return false;
  const auto [display, xid] = x_window_of(widget);
  GdkDisplay* gdk_display = gtk_widget_get_display(widget);
  // An X error, such as one for a window already gone, would otherwise end the process through
  // GDK's handler.
  gdk_x11_display_error_trap_push(gdk_display);
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  const bool queried = XQueryTree(display, xid, &root, &parent, &children, &count) != 0;
  if (children) XFree(children);
  XWindowAttributes attributes{};
  const bool viewable =
      XGetWindowAttributes(display, xid, &attributes) != 0 && attributes.map_state == IsViewable;
  gdk_x11_display_error_trap_pop_ignored(gdk_display);
  // A framing manager makes its frame the window's parent in place of the root. IsViewable also
  // requires every ancestor to be mapped, so the frame is showing too.
  return queried && parent != root && viewable;
}

void publish_root_background(const std::vector<uint32_t>& pixels, int width, int height) {
  Display* d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  const Window root = DefaultRootWindow(d);
  const Pixmap pixmap =
      XCreatePixmap(d, root, static_cast<unsigned>(width), static_cast<unsigned>(height),
                    static_cast<unsigned>(DefaultDepth(d, DefaultScreen(d))));
  GC gc = XCreateGC(d, pixmap, 0, nullptr);
  // Row by row, so `pixels` needs width * height entries: at width 4, the point x = 1, y = 2 is
  // entry 9.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A true-colour visual of depth 24 takes 0xRRGGBB as its pixel value.
      XSetForeground(d, gc, pixels[static_cast<size_t>(y) * width + x]);
      XDrawPoint(d, pixmap, gc, x, y);
    }
  XFreeGC(d, gc);
  // The properties carry only the pixmap's id, so the pixmap has to outlive this call. Xlib takes
  // format 32 items as longs, which is the size of a Pixmap.
  for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"})
    XChangeProperty(d, root, XInternAtom(d, name, False), XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
  XSync(d, False);
}

void withdraw_root_background() {
  Display* d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"})
    XDeleteProperty(d, DefaultRootWindow(d), XInternAtom(d, name, False));
  XSync(d, False);
}

}  // namespace corvastel::testing
