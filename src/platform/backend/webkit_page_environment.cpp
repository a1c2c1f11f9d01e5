#include "platform/backend/webkit_page_environment.h"

#include <glib.h>

namespace corvastel::platform {
namespace {

using Held = std::shared_ptr<ScopedEnvironment>;

gboolean let_go(gpointer) { return G_SOURCE_REMOVE; }

}  // namespace

void hold_until_page_process_started(Held held) {
  auto owned = std::make_unique<Held>(std::move(held));
  // The hold goes with the source, after every source of default priority
  // that was ready, the engine's start of the process among them.
  g_idle_add_full(G_PRIORITY_LOW, let_go, owned.release(),
                  [](gpointer data) { std::unique_ptr<Held>(static_cast<Held*>(data)); });
}

}  // namespace corvastel::platform
