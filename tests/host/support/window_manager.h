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

#include "child_process.h"
#include "test_app.h"

namespace corvastel::testing {

// The window that `window`'s _NET_SUPPORTING_WM_CHECK names; None when it
// has none or `window` is gone.
inline ::Window supporting_window(Display* xdisplay, ::Window window) {
  const Atom check = XInternAtom(xdisplay, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  ::Window found = None;
  if (XGetWindowProperty(xdisplay, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_WINDOW && count == 1 && data)
    found = *reinterpret_cast<::Window*>(data);
  if (data) XFree(data);
  return found;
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

class WindowManager {
 public:
  WindowManager() {
    if (window_manager_runs() || ::access("/usr/bin/openbox", X_OK) != 0) return;
    if (auto child = corvastel_test::ChildProcess::start({"openbox", "--sm-disable"})) {
      manager_.emplace(std::move(*child));
      pump_until(window_manager_runs);
    }
  }
  ~WindowManager() {
    if (!manager_) return;
    ::kill(manager_->pid(), SIGTERM);
    if (!manager_->wait_for_exit(std::chrono::seconds(10))) manager_->kill();
    // The root's announcement goes with the manager; wait for it, so the
    // next test starts on a display without one.
    pump_until([] { return !window_manager_runs(); });
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool runs() const { return window_manager_runs(); }

 private:
  std::optional<corvastel_test::ChildProcess> manager_;
};

}  // namespace corvastel::testing
