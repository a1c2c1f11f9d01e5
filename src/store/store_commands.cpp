/*
 * Turns the store's read and write into command answers. An invalid name is answered with null or
 * false, not with an error.
 */
#include "store/store_commands.h"

#include "platform/runtime/app.h"
#include "platform/runtime/windows.h"
#include "store/store.h"

namespace corvastel::store {

platform::CommandResult doc_get(platform::App&, Store& store, std::string name) {
  return platform::OrderedJson(store_get(store, name));
}

platform::CommandResult doc_set(platform::App& app, platform::Window& origin, Store& store,
                                std::string name, platform::Json value, bool broadcast) {
  // The window's label travels as the origin of the change. The callback may hold `app` by
  // reference because `store_set` calls it before returning and does not keep it.
  const bool stored = store_set(store, origin.label(), name, std::move(value), broadcast,
                                [&app](const std::string& event, platform::OrderedJson payload) {
                                  app.emit(event, std::move(payload));
                                });
  return platform::OrderedJson(stored);
}

}  // namespace corvastel::store
