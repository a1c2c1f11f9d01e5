#include "app/setup.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/app_state.h"
#include "app/entry_modes.h"
#include "app/services.h"
#include "app/startup_settings.h"
#include "app/tray.h"
#include "app/watchdog.h"
#include "files/start_watching.h"
#include "platform/os/child_watch.h"
#include "platform/os/fatal.h"
#include "platform/x11/display_loss.h"
#include "platform/x11/gone_window_errors.h"
#include "shell/apply_icons_hidden.h"
#include "shell/desk_backdrop.h"
#include "shell/desk_windows.h"
#include "shell/system_monitor.h"
#include "store/store.h"
#include "store/store_writer.h"

namespace corvastel::app {
namespace {

void setup_store(platform::App& app, const std::string& data_dir) {
  // 4. The store, registered for the commands, the writer and the exit path.
  app.states().manage(std::make_shared<store::Store>(data_dir));
  const auto store = store::try_store(app.states());
  // 5. The writer flushes once a second from now on. A lost display ends the
  // process without an exit event, so it flushes on its way out too.
  store::start_store_writer(app);
  platform::on_display_lost([store] { store::store_flush(*store); });
  platform::ignore_errors_about_gone_windows();
  // 6. The first run (no settings anywhere) turns start with the session on;
  // a failure is ignored.
  if (store::store_get(*store, "settings").is_null()) (void)autostart_service(app).enable();
  // 7. Only the start value of icons_hidden comes from the settings.
  app_state(app).store_icons_hidden(
      icons_hidden_from_settings(store::store_get(*store, "settings")));
}

}  // namespace

std::optional<std::string> setup_app(platform::App& app) {
  // 1. The watchdog chain brings the desktop icons back however we end. The
  // launcher ends at once; it is reaped then, without waiting for it here. A
  // restart runs this same process again, whose watchdog still waits: the
  // restarted run is told so and starts no second one.
  const std::string process_id = std::to_string(::getpid());
  const char* watched = std::getenv(kWatchedProcessVariable);
  bool watching = watched != nullptr && process_id == watched;
  if (!watching) {
    if (const auto launcher =
            spawn_watchdog(kWatchdogLaunchOption, static_cast<uint32_t>(::getpid()))) {
      platform::reap_when_ended(*launcher);
      watching = true;
    }
  }
  if (watching)
    app.add_restart_environment(std::string(kWatchedProcessVariable) + "=" + process_id);

  // 2-3. The application-data folder and its backups folder.
  const auto data_dir = app.app_data_dir();
  if (!data_dir) return "the application-data folder cannot be found";
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(*data_dir) / "backups", ignored);

  // 4-7. The document store, its writer, and the two readings of "settings".
  setup_store(app, *data_dir);

  // 8-10. Folder watching: the watcher, its change emitter, and the Desktop
  // and Public Desktop folders.
  files::start_folder_watching(app);

  // 11-12. The tray, in its language, with its check mark from icons_hidden.
  if (auto failure = build_tray(app)) return failure;

  // 13. One desk window per monitor, the icons-hidden state, then the
  // desktop monitor thread.
  shell::create_desk_windows(app);
  shell::apply_icons_hidden(app);
  shell::start_system_monitor(app);
  // The desk pages draw the desktop picture they sit on, and follow it.
  if (auto backdrop = shell::try_desk_backdrop(app.states())) backdrop->follow(app);
  return std::nullopt;
}

}  // namespace corvastel::app
