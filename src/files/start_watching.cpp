#include "files/start_watching.h"

#include <string>
#include <system_error>
#include <thread>

#include "files/fs_watch.h"
#include "files/known_folders.h"
#include "files/pending_changes.h"
#include "platform/os/fatal.h"
#include "platform/runtime/app.h"

namespace corvastel::files {

void start_folder_watching(platform::App& app) {
  auto pending = std::make_shared<PendingChanges>();
  auto watcher = FolderWatcher::create(
      [pending](const FsNotice& notice) { on_fs_event(*pending, notice, Clock::now()); });
  app.states().manage(std::make_shared<FsWatch>(std::move(watcher)));

  // The application outlives this thread: both last until the process ends.
  try {
    std::thread([pending, &app] {
      watch_flush_loop(pending, [&app](const std::vector<std::string>& folders) {
        app.emit("fs-changed", platform::OrderedJson(folders));
      });
    }).detach();
  } catch (const std::system_error& error) {
    platform::fatal(std::string("failed to spawn thread: ") + error.what());
  }

  const KnownFolders folders = known_folders();
  std::vector<std::string> watched{folders.desktop};
  if (!folders.public_desktop.empty()) watched.push_back(folders.public_desktop);
  app.states().state<FsWatch>().watch_folders(watched);
}

}  // namespace corvastel::files
