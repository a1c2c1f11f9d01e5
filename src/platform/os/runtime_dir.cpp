/*
 * Returns GLib's runtime folder as an owned string, or /tmp for null.
 */
#include "platform/os/runtime_dir.h"

#include <glib.h>

namespace corvastel::platform {

std::string user_runtime_dir() {
  const char* dir = g_get_user_runtime_dir();
  return dir ? dir : "/tmp";
}

}  // namespace corvastel::platform
