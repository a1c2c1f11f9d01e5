#pragma once
// A real window manager (openbox) on the test display for the life of a
// test, as users run one: it frames, stacks and focuses the windows, and
// the test meets what users meet. When one already runs it is left alone.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <vector>

#include "child_process.h"
#include "test_app.h"

namespace corvastel::testing {

// The first `wanted` 32-bit items of a window's property of the given type;
// fewer when it holds fewer, none when it is missing or `window` is gone.
inline std::vector<long> property_items(Display* xdisplay, ::Window window, const char* name,
                                        Atom of_type, long wanted) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<long> items;
  if (XGetWindowProperty(xdisplay, window, XInternAtom(xdisplay, name, False), 0, wanted, False,
                         of_type, &type, &format, &count, &after, &data) == Success &&
      type == of_type && format == 32 && data) {
    const auto* values = reinterpret_cast<long*>(data);
    items.assign(values, values + count);
  }
  if (data) XFree(data);
  return items;
}

// The window that `window`'s _NET_SUPPORTING_WM_CHECK names; None when it
// has none or `window` is gone.
inline ::Window supporting_window(Display* xdisplay, ::Window window) {
  const auto items = property_items(xdisplay, window, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
  return items.empty() ? None : static_cast<::Window>(items.front());
}

// True when a window manager runs: the root names a window that names itself
// (a manager that ended may leave the root's property behind).
inline bool window_manager_runs() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  gdk_x11_display_error_trap_push(display);
  const ::Window announced = supporting_window(xdisplay, DefaultRootWindow(xdisplay));
  const bool runs = announced != None && supporting_window(xdisplay, announced) == announced;
  gdk_x11_display_error_trap_pop_ignored(display);
  return runs;
}

// True when the manager has published the work area, which openbox does
// once its start-up is over: a window mapped between its announcement and
// then has its map request dropped and stays unmapped for good.
inline bool window_manager_ready() {
  if (!window_manager_runs()) return false;
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  const auto area =
      property_items(xdisplay, DefaultRootWindow(xdisplay), "_NET_WORKAREA", XA_CARDINAL, 4);
  return area.size() == 4 && area[2] > 0;
}

class WindowManager {
 public:
  WindowManager() {
    if (window_manager_runs() || ::access("/usr/bin/openbox", X_OK) != 0) return;
    if (auto child = corvastel_test::ChildProcess::start({"openbox", "--sm-disable"})) {
      manager_.emplace(std::move(*child));
      pump_until(window_manager_ready);
    }
  }
  ~WindowManager() {
    if (!manager_) return;
    ::kill(manager_->pid(), SIGTERM);
    if (!manager_->wait_for_exit(std::chrono::seconds(10))) manager_->kill();
    // The root's announcement goes with the manager; wait for it, so the
    // next test starts on a display without one. The work area stays behind,
    // so it goes too: the next manager's readiness is read from it.
    pump_until([] { return !window_manager_runs(); });
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    XDeleteProperty(xdisplay, DefaultRootWindow(xdisplay),
                    XInternAtom(xdisplay, "_NET_WORKAREA", False));
    XSync(xdisplay, False);
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool runs() const { return window_manager_runs(); }

 private:
  std::optional<corvastel_test::ChildProcess> manager_;
};

}  // namespace corvastel::testing
