#pragma once

namespace corvastel::platform {
class App;
}

namespace corvastel::app {
// Shows the settings window, making it first when there is none, and gives it
// the focus. Called from the runtime's workers as well as the main thread.
void open_settings_window(platform::App& app);

}  // namespace corvastel::app
