#include "app/setup.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "app/entry_modes.h"
#include "app/tray.h"
#include "app/watchdog.h"
#include "files/start_watching.h"
#include "platform/child_watch.h"
#include "shell/apply_icons_hidden.h"
#include "shell/desk_windows.h"
#include "shell/system_monitor.h"

namespace corvastel_lib {

std::optional<std::string> setup_app(platform::App& app) {
  // 1. The watchdog chain brings the desktop icons back however we end. The
  // launcher ends at once; it is reaped then, without waiting for it here.
  if (const auto launcher =
          spawn_watchdog(kWatchdogLaunchOption, static_cast<uint32_t>(::getpid())))
    platform::reap_when_ended(*launcher);

  // 2-3. The application-data folder and its backups folder.
  const auto data_dir = app.app_data_dir();
  if (!data_dir) return "the application-data folder cannot be found";
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(*data_dir) / "backups", ignored);

  // The document store, the settings read, folder watching and the tray join
  // here as their subsystems arrive; until then icons_hidden keeps its start
  // value.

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
  return std::nullopt;
}

}  // namespace corvastel_lib
