#pragma once
// The host's shared state, registered before the application is built and
// kept for the whole run.
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/desktop/menu_item.h"
#include "platform/runtime/state_registry.h"
#include "shell/icons_choice.h"

namespace corvastel::platform {
class App;
}

namespace corvastel::app {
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

  // Whether the desktop's own icons are to be hidden while we run; the shell
  // reads the same choice, registered beside this state.
  bool icons_hidden() const { return icons_->hidden(); }
  void store_icons_hidden(bool hidden) { icons_->store_hidden(hidden); }
  const std::shared_ptr<shell::IconsChoice>& icons_choice() const { return icons_; }

 private:
  std::mutex tray_mutex_;
  std::optional<TrayItems> tray_;  // guarded by tray_mutex_
  std::shared_ptr<shell::IconsChoice> icons_ = std::make_shared<shell::IconsChoice>();
};

// Registers a new AppState and the shell's view of it (the icons choice).
void register_app_state(platform::StateRegistry& states);

// The registered AppState, or null when none is registered.
std::shared_ptr<AppState> try_app_state(const platform::StateRegistry& states);
std::shared_ptr<AppState> try_app_state(platform::App& app);

// For callers to which a missing AppState is a programming error: ends the
// process with the registry's missing-state message.
AppState& app_state(const platform::StateRegistry& states);
AppState& app_state(platform::App& app);

}  // namespace corvastel::app

template <>
struct corvastel::platform::StateName<corvastel::app::AppState> {
  static constexpr std::string_view value = "corvastel::app::AppState";
};
