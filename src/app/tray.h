#pragma once
// The tray: its icon and menu, built once at set-up, and what its entries do.
#include <optional>
#include <string>

namespace corvastel::platform {
class App;
}

namespace corvastel::app {
// Builds the three entries and the separator in the tray's language, keeps
// the entries in AppState and shows the tray icon. Main thread; answers an
// error text when an entry, the menu or the icon cannot be made. Ends the
// program with "ikon saknas" when the configuration has no window icon.
std::optional<std::string> build_tray(platform::App& app);

// What choosing a tray entry does, by the entry's id. Main thread.
void on_tray_menu_event(platform::App& app, const std::string& id);

}  // namespace corvastel::app
