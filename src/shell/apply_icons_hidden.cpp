#include "shell/apply_icons_hidden.h"

#include "app/app_state.h"
#include "platform/app.h"
#include "shell/desktop_icons.h"

namespace corvastel_lib::shell {

void apply_icons_hidden(platform::App& app) {
  const bool hidden = app_state(app).icons_hidden();
  if (find_desktop_listview()) {
    if (hidden) {
      hide_desktop_listview();
    } else {
      show_desktop_listview();
    }
  }
  app.emit("windows-icons-hidden", platform::OrderedJson(hidden));
}

}  // namespace corvastel_lib::shell
