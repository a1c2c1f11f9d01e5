#pragma once
// Keeps one desk window over the desktop windows of other clients (a file
// manager drawing the desktop) and under everything else, on the main thread.
//
// A window manager puts a desktop window that it manages anew (mapped again,
// or made anew by a restarted file manager) at the top of the desktop
// windows, which is over our desk window. It rewrites the root's
// _NET_CLIENT_LIST_STACKING after each restack it makes, so that property
// changing is the moment its own stacking has settled: the guard reads the
// stack then and, only when a foreign desktop window lies above the desk
// window, asks the manager to put the desk window back over it.
#include <glib.h>
#include <xcb/xcb.h>

#include <memory>
#include <vector>

#include "platform/x11/x11_desktop.h"
#include "platform/x11/xcb_display.h"

namespace corvastel::platform {

class DeskStackingGuard {
 public:
  // Watches on a connection of its own; nothing without a display.
  static std::unique_ptr<DeskStackingGuard> start(NativeWindowId desk);
  DeskStackingGuard(XcbDisplay display, xcb_window_t desk);
  ~DeskStackingGuard();
  DeskStackingGuard(const DeskStackingGuard&) = delete;
  DeskStackingGuard& operator=(const DeskStackingGuard&) = delete;

  // Whether the window manager's stack holds a desktop window of another
  // client; without a window manager, false.
  bool foreign_desktop_present() const;

  // Puts the desk window back over the foreign desktop windows when one lies
  // above it; otherwise leaves the stack alone.
  void keep_in_place();

 private:
  static gboolean on_readable(gint fd, GIOCondition condition, gpointer self);
  void read_events();
  // The desktop windows of other clients among `windows`, in their order.
  std::vector<xcb_window_t> foreign_desktops(const std::vector<uint32_t>& windows) const;
  void ask_above(xcb_window_t sibling);

  XcbDisplay display_;
  DesktopAtoms atoms_;
  xcb_atom_t stacking_;
  xcb_window_t desk_;
  guint source_ = 0;
  // The stack as it was when the desk window was last asked to be put back,
  // until the stack changes: a manager that refuses the request and writes
  // the same stack again is not asked again, so the two never loop.
  std::vector<uint32_t> asked_at_;
};

}  // namespace corvastel::platform
