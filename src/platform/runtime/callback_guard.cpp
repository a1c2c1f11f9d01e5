/*
 * Writes a caught failure to standard error, with a fixed text to fall back on when building the
 * message throws.
 */
#include "platform/runtime/callback_guard.h"

#include <glib.h>

#include <string>

#include "platform/os/os_name.h"

namespace corvastel::platform {

void report_callback_failure(std::string_view where, std::string_view why) noexcept {
  try {
    const std::string line = std::string(where) + ": " + display_text(why) + "\n";
    g_printerr("%s", line.c_str());
  } catch (...) {
    g_printerr("a callback failed\n");
  }
}

}  // namespace corvastel::platform
