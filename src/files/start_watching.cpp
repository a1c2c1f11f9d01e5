#include "files/start_watching.h"

#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "files/fs_watch.h"
#include "files/known_folders.h"
#include "files/path_text.h"
#include "files/pending_changes.h"
#include "platform/desktop/user_dirs.h"
#include "platform/os/fatal.h"
#include "platform/os/os_name.h"
#include "platform/runtime/app.h"

namespace corvastel::files {
namespace {

// How often a watched folder whose watch ended, or an expected one, is
// looked for: one stat each.
constexpr auto kRewatchInterval = std::chrono::seconds(1);

// The application outlives these threads: they last until the process ends.
template <class Body>
void run_detached(Body body) {
  try {
    std::thread(std::move(body)).detach();
  } catch (const std::system_error& error) {
    platform::fatal(std::string("failed to spawn thread: ") + error.what());
  }
}

}  // namespace

void start_folder_watching(platform::App& app) {
  auto pending = std::make_shared<PendingChanges>();
  auto watcher = FolderWatcher::create(
      [pending](const FsNotice& notice) { on_fs_event(*pending, notice, Clock::now()); });
  app.states().manage(std::make_shared<FsWatch>(std::move(watcher)));

  run_detached([pending, &app] {
    watch_flush_loop(pending, [&app](const std::vector<std::string>& folders) {
      app.emit("fs-changed", platform::OrderedJson(folders));
    });
  });

  const KnownFolders folders = known_folders();
  std::vector<std::string> watched{folders.desktop};
  if (!folders.public_desktop.empty()) watched.push_back(folders.public_desktop);
  // A Desktop the session names but that is not there yet (a new account, a
  // folder deleted while the program was not running) is watched once it is
  // made, and the pages hear of it.
  const std::string named = platform::user_dir(platform::UserDir::desktop);
  if (folders.desktop.empty() && named.starts_with('/'))
    watched.push_back(platform::text_from_os_name(named));
  app.states().state<FsWatch>().expect_folders(watched);

  // A watch follows its folder and ends when the folder is deleted or moved
  // away; a Desktop or a portal's folder made again at its path (restored
  // from a backup, renamed back, a file in its place removed) would never be
  // watched and its windows would not change again until a restart. Such
  // folders are looked for now and then and watched anew, and the pages told
  // to list them.
  run_detached([pending, weak = std::weak_ptr(try_fs_watch(app.states()))] {
    for (;;) {
      std::this_thread::sleep_for(kRewatchInterval);
      const auto watch = weak.lock();
      if (!watch) return;
      FsEvent found;
      for (const auto& folder : watch->watch_again()) found.paths.push_back(join_path(folder, "."));
      if (!found.paths.empty()) on_fs_event(*pending, found, Clock::now());
    }
  });
}

}  // namespace corvastel::files
