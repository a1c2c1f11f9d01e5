#pragma once
// The host's shared state, registered before the application is built and
// kept for the whole run.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/menu_item.h"
#include "platform/state_registry.h"

namespace corvastel_lib {
namespace platform {
class App;
}

// The tray menu's three items, which the menu holds too.
struct TrayItems {
  std::shared_ptr<platform::MenuItem> windows_icons;  // check item: checked = icons shown
  std::shared_ptr<platform::MenuItem> settings;
  std::shared_ptr<platform::MenuItem> quit;
};

class AppState {
 public:
  // Runs `change` with the tray items (none until the tray exists) under the
  // tray lock. Taken on the main thread only, and no other host lock is taken
  // while it is held.
  template <class F>
  decltype(auto) with_tray(F&& change) {
    std::lock_guard lock(tray_mutex_);
    return std::forward<F>(change)(tray_);
  }

  // Whether the desktop's own icons are to be hidden while we run. It guards
  // nothing else, so relaxed ordering is enough; the monitor thread reads it.
  bool icons_hidden() const { return icons_hidden_.load(std::memory_order_relaxed); }
  void store_icons_hidden(bool hidden) { icons_hidden_.store(hidden, std::memory_order_relaxed); }

 private:
  std::mutex tray_mutex_;
  std::optional<TrayItems> tray_;  // guarded by tray_mutex_
  std::atomic<bool> icons_hidden_{true};
};

// The registered AppState, or null when none is registered.
std::shared_ptr<AppState> try_app_state(const platform::StateRegistry& states);
std::shared_ptr<AppState> try_app_state(platform::App& app);

// For callers to which a missing AppState is a programming error: ends the
// process with the registry's missing-state message.
AppState& app_state(const platform::StateRegistry& states);
AppState& app_state(platform::App& app);

namespace platform {
template <>
struct StateName<AppState> {
  static constexpr std::string_view value = "corvastel_lib::AppState";
};
}  // namespace platform

}  // namespace corvastel_lib
