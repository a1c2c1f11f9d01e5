/*
 * Brings the desktop's icon view in line with the current choice. The flag is read once, so the
 * view and the emitted event agree.
 */
#include "shell/apply_icons_hidden.h"

#include "platform/runtime/app.h"
#include "shell/desktop_icons.h"
#include "shell/icons_choice.h"

namespace corvastel::shell {

void apply_icons_hidden(platform::App& app) {
  const bool hidden = icons_choice(app)->hidden();
  if (find_desktop_listview()) {
    if (hidden) {
      hide_desktop_listview();
    } else {
      show_desktop_listview();
    }
  }
  app.emit("windows-icons-hidden", platform::OrderedJson(hidden));
}

}  // namespace corvastel::shell
