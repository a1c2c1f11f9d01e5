#include "app/icons_hidden.h"

#include "app/app_state.h"
#include "platform/runtime/main_thread.h"
#include "shell/apply_icons_hidden.h"

namespace corvastel::app {

void set_icons_hidden(platform::App& app, bool hidden) {
  AppState& state = app_state(app);
  // The flag is set before the tray lock: the monitor thread reads it without
  // the lock and must not wait for the tray.
  state.store_icons_hidden(hidden);
  state.with_tray([&](std::optional<TrayItems>& tray) {
    if (!tray || !tray->windows_icons) return;
    // A check mark that cannot be set stays as it was.
    [[maybe_unused]] auto ignored =
        platform::run_on_main_thread([&] { return tray->windows_icons->set_checked(!hidden); });
  });
  shell::apply_icons_hidden(app);
}

}  // namespace corvastel::app
