#include "app/settings_window.h"

#include "platform/runtime/app.h"
#include "platform/runtime/main_thread.h"

namespace corvastel::app {
namespace {

constexpr const char* kLabel = "settings";

platform::WindowSettings settings_window() {
  platform::WindowSettings s;
  s.label = kLabel;
  s.page = "/settings";
  s.title = "Corvastel";
  s.inner_size = platform::LogicalSize{820, 600};
  s.min_inner_size = platform::LogicalSize{640, 460};
  s.centered = true;
  return s;  // resizable, decorated, visible, focused, with a taskbar button
}

}  // namespace

void open_settings_window(platform::App& app) {
  // Windows live on the main thread; a worker waits there for the window.
  platform::run_on_main_thread([&app] {
    if (platform::Window* window = app.windows().get(kLabel)) {
      // Each step that fails is passed over; the request then shows less.
      window->unminimize();
      window->show();
      window->set_focus();
      return;
    }
    app.windows().build(settings_window());  // a window that cannot be made is not retried
  });
}

}  // namespace corvastel::app
