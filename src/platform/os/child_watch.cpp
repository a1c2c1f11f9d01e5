/*
 * Registers a GLib child watch, whose source collects the child's exit status when the main loop
 * runs.
 */
#include "platform/os/child_watch.h"

#include <glib.h>

namespace corvastel::platform {
namespace {

void forget(GPid pid, gint, gpointer) { g_spawn_close_pid(pid); }

}  // namespace

void reap_when_ended(int pid) {
  if (pid > 0) g_child_watch_add(pid, forget, nullptr);
}

}  // namespace corvastel::platform
