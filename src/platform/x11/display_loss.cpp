#include "platform/x11/display_loss.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <unistd.h>

#include <mutex>

namespace corvastel::platform {
namespace {

// Xlib's handler takes no user data, so what it runs lives here, set once on
// the main thread before any handler can run.
std::function<void()>& last_words_slot() {
  static std::function<void()> slot;
  return slot;
}

int on_io_error(Display*) {
  // Several connections may fail at once, on several threads: the first runs
  // the last words and ends the process; the others wait here meanwhile.
  static std::mutex once;
  once.lock();
  if (last_words_slot()) last_words_slot()();
  ::_exit(1);
}

}  // namespace

void on_display_lost(std::function<void()> last_words) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  last_words_slot() = std::move(last_words);
  // Replaces the handler that GDK set when it opened the display.
  XSetIOErrorHandler(on_io_error);
}

}  // namespace corvastel::platform
