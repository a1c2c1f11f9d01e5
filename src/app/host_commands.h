#pragma once
// The host's own commands: the interface language, the settings window, the
// tray's language and the desktop icons' visibility.
#include <memory>
#include <string>

#include "app/app_state.h"
#include "platform/runtime/invocation.h"

namespace corvastel::platform {
class App;
}

namespace corvastel::app {
// "sv" when the user's interface language is Swedish, else "en".
platform::CommandResult os_locale();

// Opens the settings window on a runtime worker and answers null there; does
// not wait for it.
void open_settings(platform::App& app, std::shared_ptr<platform::Responder> responder);

// Relabels the tray's items: Swedish for exactly "sv", English for anything
// else. The check mark stays as it is. Answers null, also without a tray.
platform::CommandResult set_tray_locale(AppState& state, const std::string& locale);

// Whether the desktop's own icons are hidden.
platform::CommandResult windows_icons_hidden(const AppState& state);

// Hides or shows the desktop's own icons for the rest of the run; answers null.
platform::CommandResult set_windows_icons_hidden(platform::App& app, bool hidden);

}  // namespace corvastel::app
