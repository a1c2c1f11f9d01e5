#include "platform/x11/gone_window_errors.h"

#include <gdk/gdkx.h>

namespace corvastel::platform {

void ignore_errors_about_gone_windows() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  // Never popped: GDK checks each error against every trap pushed when its
  // request was sent, innermost first, so nested traps keep working.
  gdk_x11_display_error_trap_push(display);
}

}  // namespace corvastel::platform
