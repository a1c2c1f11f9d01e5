#include "app/app_state.h"
#include "app/icons_hidden.h"
#include "app/settings_window.h"
#include "app/tray.h"
#include "platform/runtime/app.h"

namespace corvastel::app {

void on_tray_menu_event(platform::App& app, const std::string& id) {
  if (id == "settings") {
    open_settings_window(app);
  } else if (id == "windows_icons") {
    // The mark follows the flag, whatever the click did to it; the change
    // lasts for this run only.
    set_icons_hidden(app, !app_state(app).icons_hidden());
  } else if (id == "quit") {
    app.request_exit(0);
  }
}

}  // namespace corvastel::app
