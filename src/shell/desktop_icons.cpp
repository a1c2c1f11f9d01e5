#include "shell/desktop_icons.h"

#include <X11/Xlib.h>

#include <memory>
#include <type_traits>

namespace corvastel_lib::shell {

static_assert(std::is_same_v<NativeWindowId, Window>);

namespace {

struct DisplayCloser {
  void operator()(Display* display) const noexcept { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// Xlib's default error handler prints and ends the process. The window may
// vanish between the look-up and the call, which must stay silent, so our
// own handler is in place while the requests travel.
class QuietXErrors {
 public:
  QuietXErrors() : previous_(XSetErrorHandler(ignore_x_error)) {}
  ~QuietXErrors() { XSetErrorHandler(previous_); }
  QuietXErrors(const QuietXErrors&) = delete;
  QuietXErrors& operator=(const QuietXErrors&) = delete;

 private:
  XErrorHandler previous_;
};

}  // namespace

std::optional<NativeWindowId> find_desktop_listview() {
  // No desktop-type window is searched for yet: the search over the other
  // clients' top-level windows belongs with the desk windows. Until it is
  // there, the desktop's icons count as not found.
  return std::nullopt;
}

namespace {

void set_listview_mapped(bool mapped) {
  const auto window = find_desktop_listview();
  if (!window) return;
  const DisplayConnection display(XOpenDisplay(nullptr));
  if (!display) return;
  const QuietXErrors quiet;
  if (mapped) {
    XMapWindow(display.get(), *window);
  } else {
    XUnmapWindow(display.get(), *window);
  }
  // Errors come back (and are dropped) before the old handler returns.
  XSync(display.get(), False);
}

}  // namespace

void show_desktop_listview() { set_listview_mapped(true); }

void hide_desktop_listview() { set_listview_mapped(false); }

}  // namespace corvastel_lib::shell
