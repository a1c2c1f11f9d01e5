#include "platform/runtime/display_start.h"

#include <gtk/gtk.h>

#include "platform/runtime/drawing_mode.h"
#include "platform/x11/compositing_manager.h"

namespace corvastel::platform {

// Without a GPU and without a compositing manager nothing can show through
// a window, so every page is drawn directly and nothing is ever composited.
// That is said to the engine now, before GTK starts, so that GTK and the
// engine agree even if a manager starts meanwhile. And the first GTK
// program to meet an X server (at login that is often this one, started
// with the session) looks for the visuals that suit GL, which loads and
// starts the GL driver: here the software renderer, megabytes of memory for
// nothing. So GDK is told to leave GL alone; it reads the switch only while
// it starts, and it is taken away again at once, so programs opened from
// the desk inherit the environment as it was.
bool open_display() {
  const bool composites =
      views_may_composite(read_machine_facts(), compositing_manager_running().value_or(true));
  if (!composites) g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", FALSE);
  const bool skip_gl = !composites && !g_getenv("GDK_GL");
  if (skip_gl) g_setenv("GDK_GL", "disable", TRUE);
  const bool opened = gtk_init_check(nullptr, nullptr);
  if (skip_gl) g_unsetenv("GDK_GL");
  return opened;
}

}  // namespace corvastel::platform
