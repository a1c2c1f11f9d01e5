#include "platform/runtime/main_thread.h"

#include <glib.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/runtime/callback_guard.h"

namespace corvastel::platform {
namespace {

std::atomic<std::thread::id>& main_id() {
  static std::atomic<std::thread::id> id{};
  return id;
}

gboolean run_task(gpointer data) {
  guard_callback("a main-thread task", *static_cast<std::function<void()>*>(data));
  return G_SOURCE_REMOVE;
}

void delete_task(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void mark_main_thread() { main_id().store(std::this_thread::get_id()); }

bool on_main_thread() { return main_id().load() == std::this_thread::get_id(); }

void post_to_main(std::function<void()> task) {
  auto boxed = std::make_unique<std::function<void()>>(std::move(task));
  // One idle source per task at default priority: GLib dispatches sources of
  // equal priority in the order they were attached.
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, run_task, boxed.release(), delete_task);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

}  // namespace corvastel::platform
