#include "shell/desk_windows.h"

#include "platform/x11/desk_window.h"
#include "platform/x11/monitors.h"
#include "shell/apply_icons_hidden.h"
#include "shell/desk_cover.h"
#include "shell/desktop_icons.h"
#include "shell/file_drops.h"

namespace corvastel::shell {

bool is_desk_label(const std::string& label) {
  return label.size() >= 5 && label.starts_with("desk-");
}

namespace {

platform::WindowSettings desk_settings(size_t index) {
  platform::WindowSettings s;
  s.label = "desk-" + std::to_string(index);
  s.page = "/desk";
  s.title = "Corvastel";
  s.resizable = false;
  s.visible = false;  // shown once placed
  s.transparent = true;
  s.decorations = false;
  s.focused = false;  // not activated when made; a click still focuses it
  s.skip_taskbar = true;
  s.shadow = false;
  s.on_close = platform::CloseAction::refuse;  // the desktop is not closed
  return s;
}

std::vector<std::string> desk_labels(platform::App& app) {
  std::vector<std::string> out;
  for (const auto& label : app.windows().labels()) {
    if (is_desk_label(label)) out.push_back(label);
  }
  return out;
}

}  // namespace

void create_desk_windows(platform::App& app) {
  auto& windows = app.windows();
  for (const auto& label : desk_labels(app)) windows.destroy(label);
  const auto monitors = platform::available_monitors();
  for (size_t i = 0; i < monitors.size(); ++i) {
    platform::Window* window = windows.build(desk_settings(i));
    if (!window) continue;  // its index stays unused until the next re-creation
    const auto& area = monitors[i].work_area;
    // Placing and showing may fail; the window is attached all the same.
    (void)window->set_position(area.x, area.y);
    (void)window->set_size(area.width, area.height);
    // The window manager reads the desktop type and the stacking when it
    // maps the window, so these come before the window is shown.
    platform::prepare_desk_window(*window);
    (void)window->show();
    attach_to_desktop(*window);
    emit_file_drops(app, *window);
    follow_desk_cover(app, *window);
    // A desk window that another program destroys is made anew for its
    // monitor, with its page, the way a change of monitors makes them.
    platform::on_desk_window_lost(*window, [&app] { on_monitors_changed(app); });
  }
}

void on_monitors_changed(platform::App& app) {
  create_desk_windows(app);
  apply_icons_hidden(app);
}

void reattach_desk_windows(platform::App& app, bool desktop_changed) {
  if (desktop_changed) {
    for (const auto& label : desk_labels(app)) {
      if (platform::Window* window = app.windows().get(label)) attach_to_desktop(*window);
    }
  }
  apply_icons_hidden(app);
}

void attach_to_desktop(platform::Window& window) {
  if (!platform::native_window_id(window)) return;
  const auto desktop = find_desktop_listview();
  if (!desktop) return;
  platform::attach_desk_window(window, *desktop);
}

}  // namespace corvastel::shell
