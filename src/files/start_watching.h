#pragma once
namespace corvastel::platform {
class App;
}

namespace corvastel::files {

// Folder watching at set-up: the pending-change record, the watcher with
// on_fs_event as its callback, FsWatch registered, the change emitter thread
// started, then the Desktop (and Public Desktop, where there is one) watched.
// A watcher that cannot be made leaves the program without change events.
void start_folder_watching(platform::App& app);

}  // namespace corvastel::files
