#include "store/store_writer.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "platform/os/fatal.h"
#include "platform/os/monotonic_sleep.h"
#include "platform/runtime/app.h"
#include "store/store.h"

namespace corvastel::store {

void store_writer_loop(const std::shared_ptr<Store>& store,
                       const std::function<bool()>& keep_going) {
  while (keep_going()) {
    platform::sleep_monotonic(std::chrono::seconds(1));
    store_flush(*store);
  }
}

void start_store_writer(platform::App& app) {
  // The store is registered before the thread starts and never removed, so
  // one lookup serves the whole run.
  std::shared_ptr<Store> store = app.states().try_state<Store>();
  if (!store) app.states().state<Store>();  // ends with the missing-state message
  try {
    std::thread([store] { store_writer_loop(store, [] { return true; }); }).detach();
  } catch (const std::system_error& error) {
    platform::fatal(std::string("failed to spawn thread: ") + error.what());
  }
}

}  // namespace corvastel::store
