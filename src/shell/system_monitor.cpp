/*
 * Polls the desktop from a thread of its own and compares each reading with the one it kept, so
 * that work is made by a difference and not by each pass. The kept values are locals of the loop
 * and need no lock. What must act on the application is posted to the main thread, while reading
 * the monitors waits for that thread's answer.
 */
#include "shell/system_monitor.h"

#include <chrono>
#include <optional>
#include <thread>

#include "platform/runtime/app.h"
#include "platform/runtime/main_thread.h"
#include "platform/x11/monitors.h"
#include "shell/desk_windows.h"
#include "shell/desktop_icons.h"
#include "shell/icons_choice.h"
#include "shell/monitor_text.h"
#include "shell/system_state.h"

namespace corvastel::shell {

std::string monitor_signature(platform::App&) {
  return monitor_signature_of(
      platform::run_on_main_thread([] { return platform::available_monitors(); }));
}

void system_monitor_loop(platform::App& app) {
  using namespace std::chrono_literals;
  // The shared pointer keeps the choice readable for as long as this thread runs.
  const std::shared_ptr<IconsChoice> icons = icons_choice(app);

  // These first readings are the baseline: a desktop window and monitors already there at the
  // start do not count as changes.
  std::optional<NativeWindowId> remembered_desktop = find_desktop_listview();
  std::string remembered_signature = monitor_signature(app);
  // Starting from false, a desktop that is already busy or saving power is announced in the first
  // pass.
  bool last_busy = false;
  bool last_low_power = false;

  for (;;) {
    std::this_thread::sleep_for(1500ms);

    const SystemState now = system_state();
    // Only these two values are compared, though the payload carries the whole state: a new accent
    // or theme alone sends nothing.
    if (now.busy != last_busy || now.low_power != last_low_power) {
      last_busy = now.busy;
      last_low_power = now.low_power;
      // The payload is made here and carried by the task, so the task does not depend on this
      // pass's locals.
      platform::post_to_main([&app, payload = to_json(now)] { app.emit("system", payload); });
    }

    std::string signature = monitor_signature(app);
    if (signature != remembered_signature) {
      remembered_signature = std::move(signature);
      platform::post_to_main([&app] { on_monitors_changed(app); });
      continue;  // the desktop window is looked at in the next pass
    }

    const std::optional<NativeWindowId> current_desktop = find_desktop_listview();
    // With the icons shown the icon view is not looked at.
    const bool icons_need_hiding =
        icons->hidden() && (!current_desktop || desktop_listview_visible());
    // The remembered window stays as it was while none is found, so one that comes back with
    // another id still counts as changed.
    if (!current_desktop) continue;
    const bool desktop_changed = !remembered_desktop || *remembered_desktop != *current_desktop;
    if (desktop_changed || icons_need_hiding) {
      platform::post_to_main(
          [&app, desktop_changed] { reattach_desk_windows(app, desktop_changed); });
      // Remembered once the task is posted, so the next pass does not take the same window for a
      // new one.
      remembered_desktop = current_desktop;
    }
  }
}

void start_system_monitor(platform::App& app) {
  std::thread([&app] { system_monitor_loop(app); }).detach();
}

}  // namespace corvastel::shell
