#include "platform/runtime/display_start.h"

#include <gtk/gtk.h>

#include "platform/os/start_environment.h"

namespace corvastel::platform {

// What GDK and the engine are told about GL was set in the environment as
// the process started (see start_environment_settings). GDK reads its switch
// only while it starts, and no page process is to inherit it: it goes again.
bool open_display() {
  const bool opened = gtk_init_check(nullptr, nullptr);
  take_back_from_start_environment("GDK_GL");
  return opened;
}

}  // namespace corvastel::platform
