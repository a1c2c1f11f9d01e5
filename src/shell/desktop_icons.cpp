/*
 * Finds, tests and maps or unmaps other clients' desktop windows. No window id is kept between
 * calls, so showing acts on the windows present then, not on a record of those hidden earlier.
 */
#include "shell/desktop_icons.h"

namespace corvastel::shell {

std::optional<NativeWindowId> find_desktop_listview() {
  const auto found = platform::foreign_desktop_windows();
  if (found.empty()) return std::nullopt;
  // Relies on the list's order for the bottom-most window.
  return found.front();
}

bool desktop_listview_visible() {
  for (NativeWindowId window : platform::foreign_desktop_windows()) {
    if (platform::window_viewable(window)) return true;
  }
  return false;
}

namespace {

// Some file managers draw one desktop window per monitor; they all go.
void set_listviews_mapped(bool mapped) {
  for (NativeWindowId window : platform::foreign_desktop_windows()) {
    platform::set_window_mapped(window, mapped);
  }
}

}  // namespace

void show_desktop_listview() { set_listviews_mapped(true); }

void hide_desktop_listview() { set_listviews_mapped(false); }

}  // namespace corvastel::shell
