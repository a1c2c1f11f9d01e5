#include "shell/desk_windows.h"

#include "platform/monitors.h"

namespace corvastel_lib::shell {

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
  s.focused = false;
  s.skip_taskbar = true;
  s.shadow = false;
  return s;
}

}  // namespace

void create_desk_windows(platform::App& app) {
  auto& windows = app.windows();
  for (const auto& label : windows.labels()) {
    if (is_desk_label(label)) windows.destroy(label);
  }
  const auto monitors = platform::available_monitors();
  for (size_t i = 0; i < monitors.size(); ++i) {
    platform::Window* window = windows.build(desk_settings(i));
    if (!window) continue;  // its index stays unused until the next re-creation
    const auto& area = monitors[i].work_area;
    window->set_position(area.x, area.y);
    window->set_size(area.width, area.height);
    window->show();
  }
}

}  // namespace corvastel_lib::shell
