#include <memory>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/tray.h"
#include "app/tray_language.h"
#include "app/tray_texts.h"
#include "platform/desktop/menu.h"
#include "platform/desktop/tray.h"
#include "platform/os/fatal.h"
#include "platform/runtime/app.h"
#include "platform/runtime/main_thread.h"
#include "store/store.h"

namespace corvastel::app {
namespace {

// The "settings" document as stored; null before the first save.
platform::Json settings_document(platform::App& app) {
  const auto store = store::try_store(app.states());
  return store ? store::store_get(*store, "settings") : platform::Json(nullptr);
}

}  // namespace

std::optional<std::string> build_tray(platform::App& app) {
  // 1. The language, and the flag once for the check mark.
  const platform::UiLanguage language =
      tray_language(settings_document(app), platform::user_ui_language());
  const TrayTexts& texts = tray_texts(language == platform::UiLanguage::swedish);
  AppState& state = app_state(app);
  const bool icons_hidden = state.icons_hidden();

  // 2. The entries. A check mark means the desktop's own icons are shown.
  std::string error;
  auto windows_icons = platform::run_on_main_thread([&] {
    return platform::make_check_menu_item("windows_icons", std::string(texts.windows_icons), true,
                                          !icons_hidden, &error);
  });
  if (!windows_icons) return error;
  auto settings = platform::run_on_main_thread([&] {
    return platform::make_menu_item("settings", std::string(texts.settings), true, &error);
  });
  if (!settings) return error;
  auto quit = platform::run_on_main_thread(
      [&] { return platform::make_menu_item("quit", std::string(texts.quit), true, &error); });
  if (!quit) return error;

  // 3. The menu, top to bottom.
  auto menu =
      platform::Menu::make({settings, windows_icons, platform::MenuSeparator{}, quit}, &error);
  if (!menu) return error;
  menu->set_handler([&app](const std::string& id) { on_tray_menu_event(app, id); });

  // 4. The entries stay reachable for relabelling and the check mark.
  state.with_tray([&](std::optional<TrayItems>& tray) {
    tray = TrayItems{windows_icons, settings, quit};
  });

  // 5. The icon. A build without a window icon is broken.
  if (!app.default_window_icon()) platform::fatal("ikon saknas");
  const platform::TrayIconSettings icon_settings{
      .id = "main",
      .tooltip = "Corvastel",
      // The desktop's middle click stands in for the double click that the
      // tray protocol lacks.
      .secondary_activation_entry = "settings",
  };
  auto icon =
      platform::TrayIcon::build(icon_settings, std::move(menu), app.default_window_icon(), &error);
  if (!icon) return error;
  app.keep_tray_icon(std::move(icon));
  return std::nullopt;
}

}  // namespace corvastel::app
