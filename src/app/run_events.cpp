#include "app/run_events.h"

#include "platform/runtime/app.h"
#include "shell/desktop_icons.h"
#include "store/store.h"

namespace corvastel::app {
namespace {

// The documents reach the disk before the desktop's icons come back. The
// flush waits for a writer pass under way, so every taken document is written.
void on_exit(platform::App& app) {
  // A missing store ends the program with the registry's missing-state message.
  store::store_flush(app.states().state<store::Store>());
  shell::show_desktop_listview();
}

}  // namespace

void on_run_event(platform::App& app, platform::RunEvent& event) {
  switch (event.kind) {
    case platform::RunEventKind::ExitRequested:
      // Without a code (the last window closed) the program stays in the tray.
      if (event.exit_request && !event.exit_request->code) event.exit_request->prevent();
      return;
    case platform::RunEventKind::Exit:
      return on_exit(app);
    case platform::RunEventKind::Ready:
      return;
  }
}

}  // namespace corvastel::app
