/*
 * Carries the host's commands over to the application's state, tray and settings window. Most
 * return their result directly, while open_settings takes a responder and answers from a runtime
 * task. New tray texts are set under the tray lock, item by item on the main thread.
 */
#include "app/host_commands.h"

#include <string_view>

#include "app/icons_hidden.h"
#include "app/settings_window.h"
#include "app/tray_texts.h"
#include "platform/os/ui_language.h"
#include "platform/runtime/app.h"
#include "platform/runtime/main_thread.h"

namespace corvastel::app {
namespace {

// A relabel that fails keeps the item's old text and stops nothing else.
void relabel(const std::shared_ptr<platform::MenuItem>& item, std::string_view text) {
  // The lambda below borrows `item` and `text` by reference, which relies on the call returning
  // only after the main thread has run it.
  if (!item) return;
  [[maybe_unused]] auto ignored =
      platform::run_on_main_thread([&] { return item->set_text(std::string(text)); });
}

}  // namespace

platform::CommandResult os_locale() {
  return platform::Json(std::string(language_code(platform::user_ui_language())));
}

void open_settings(platform::App& app, std::shared_ptr<platform::Responder> responder) {
  // The application outlives every task of its runtime.
  app.runtime().spawn([&app, responder = std::move(responder)] {
    // Reports no outcome, so the null below is sent even when no window could be made.
    open_settings_window(app);
    responder->resolve(nullptr);
  });
}

platform::CommandResult set_tray_locale(AppState& state, const std::string& locale) {
  state.with_tray([&](std::optional<TrayItems>& tray) {
    if (!tray) return;
    const TrayTexts& texts = tray_texts(locale == "sv");
    relabel(tray->windows_icons, texts.windows_icons);
    relabel(tray->settings, texts.settings);
    relabel(tray->quit, texts.quit);
  });
  return platform::Json(nullptr);
}

platform::CommandResult windows_icons_hidden(const AppState& state) {
  return platform::Json(state.icons_hidden());
}

platform::CommandResult set_windows_icons_hidden(platform::App& app, bool hidden) {
  set_icons_hidden(app, hidden);
  return platform::Json(nullptr);
}

}  // namespace corvastel::app
