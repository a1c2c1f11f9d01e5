/*
 * Holds fixed tables of operation names, one per area, and flattens them into a single grant for
 * the program's windows. Both functions read kGrantedSets: granted_sets() exposes it with its role
 * labels, while permission_grant() copies the operation names and leaves the labels behind. A new
 * table therefore has no effect until it has a row in kGrantedSets.
 */
#include "config/permission_grant.h"

#include <array>
#include <string>

namespace corvastel::config {

namespace {

using std::string_view_literals::operator""sv;

// The framework core's default sets, the default sets of four services and
// the process service's restart. Exit stays ungranted: a page must never end
// the program, it may only restart it after an update.
constexpr auto kAppInformation = std::to_array({
    "app:version"sv,
    "app:name"sv,
    "app:identifier"sv,
    "app:bundle_type"sv,
    "app:framework_version"sv,
    "app:register_listener"sv,
    "app:remove_listener"sv,
    "app:supports_multiple_windows"sv,
});

// std::to_array takes the length from the list, so a name can be added or removed without touching
// a count. The sv suffix makes each element a string_view, which the span in GrantedSet needs.
constexpr auto kEvents = std::to_array({
    "event:listen"sv,
    "event:unlisten"sv,
    "event:emit"sv,
    "event:emit_to"sv,
});

// The names ask about windows and monitors, except the last: toggle_maximize changes a window, and
// the role text in kGrantedSets names it separately.
constexpr auto kWindowQueries = std::to_array({
    "window:all_windows"sv,
    "window:title"sv,
    "window:theme"sv,
    "window:inner_position"sv,
    "window:outer_position"sv,
    "window:inner_size"sv,
    "window:outer_size"sv,
    "window:scale_factor"sv,
    "window:current_monitor"sv,
    "window:primary_monitor"sv,
    "window:monitor_from_point"sv,
    "window:available_monitors"sv,
    "window:cursor_position"sv,
    "window:is_fullscreen"sv,
    "window:is_minimized"sv,
    "window:is_maximized"sv,
    "window:is_focused"sv,
    "window:is_decorated"sv,
    "window:is_resizable"sv,
    "window:is_maximizable"sv,
    "window:is_minimizable"sv,
    "window:is_closable"sv,
    "window:is_visible"sv,
    "window:is_enabled"sv,
    "window:is_always_on_top"sv,
    "window:is_skip_taskbar"sv,
    "window:is_on_all_workspaces"sv,
    "window:toggle_maximize"sv,
});

constexpr auto kWebViewQueries = std::to_array({
    "webview:all_webviews"sv,
    "webview:position"sv,
    "webview:size"sv,
    "webview:toggle_devtools"sv,
});

constexpr auto kPaths = std::to_array({
    "path:resolve"sv,
    "path:resolve_directory"sv,
    "path:normalize"sv,
    "path:join"sv,
    "path:dirname"sv,
    "path:extname"sv,
    "path:basename"sv,
    "path:is_absolute"sv,
});

constexpr auto kImages = std::to_array({
    "image:new"sv,
    "image:from_bytes"sv,
    "image:from_path"sv,
    "image:rgba"sv,
    "image:size"sv,
});

constexpr auto kMenus = std::to_array({
    "menu:new"sv,
    "menu:append"sv,
    "menu:prepend"sv,
    "menu:insert"sv,
    "menu:remove"sv,
    "menu:remove_at"sv,
    "menu:items"sv,
    "menu:find_item"sv,
    "menu:popup"sv,
    "menu:close_popup"sv,
    "menu:default_menu"sv,
    "menu:set_as_application_menu"sv,
    "menu:set_as_window_bar"sv,
    "menu:text"sv,
    "menu:set_text"sv,
    "menu:is_enabled"sv,
    "menu:set_enabled"sv,
    "menu:set_accelerator"sv,
    "menu:is_checked"sv,
    "menu:set_checked"sv,
    "menu:set_icon"sv,
    "menu:item_kind"sv,
});

constexpr auto kTrayIcons = std::to_array({
    "tray:new"sv,
    "tray:find"sv,
    "tray:remove"sv,
    "tray:set_icon"sv,
    "tray:set_menu"sv,
    "tray:set_tooltip"sv,
    "tray:set_title"sv,
    "tray:set_visible"sv,
    "tray:is_visible"sv,
    "tray:set_menu_on_primary_click"sv,
    "tray:set_icon_directory"sv,
    "tray:bounds"sv,
});

constexpr auto kResources = std::to_array({
    "resources:close"sv,
});

constexpr auto kAutostart = std::to_array({
    "autostart:enable"sv,
    "autostart:disable"sv,
    "autostart:is_enabled"sv,
});

constexpr auto kDialogs = std::to_array({
    "dialog:message"sv,
    "dialog:open"sv,
    "dialog:save"sv,
});

constexpr auto kOpener = std::to_array({
    "opener:open_url"sv,
    "opener:reveal_item_in_dir"sv,
});

// Three of these, check, download_and_install and cancel, are the names under which
// register_updater_operations adds its handlers, so renaming one there means changing it here as
// well.
constexpr auto kUpdater = std::to_array({
    "updater:check"sv,
    "updater:download"sv,
    "updater:install"sv,
    "updater:download_and_install"sv,
    // A download the user stops.
    "updater:cancel"sv,
});

// Lets a page restart the program itself once an update is installed; updater:download_and_install
// otherwise requests the restart after kRestartGrace, three seconds.
constexpr auto kProcess = std::to_array({
    "process:restart"sv,
});

// Each span points into the table named beside it. Those tables have static storage, so the spans
// stay valid for the whole run.
constexpr std::array kGrantedSets = {
    GrantedSet{"application information", kAppInformation},
    GrantedSet{"events", kEvents},
    GrantedSet{"window queries and the maximise toggle", kWindowQueries},
    GrantedSet{"web view queries and the developer-tools toggle", kWebViewQueries},
    GrantedSet{"path functions", kPaths},
    GrantedSet{"images", kImages},
    GrantedSet{"menus", kMenus},
    GrantedSet{"tray icons", kTrayIcons},
    GrantedSet{"closing a framework resource", kResources},
    GrantedSet{"start with the session", kAutostart},
    GrantedSet{"dialogs", kDialogs},
    GrantedSet{"opener", kOpener},
    GrantedSet{"updates", kUpdater},
    GrantedSet{"process restart", kProcess},
};

}  // namespace

// The caller gets a view of the static table, not a copy, and has nothing to free.
std::span<const GrantedSet> granted_sets() { return kGrantedSets; }

// Builds a fresh grant on each call, so changing the result leaves the tables as they are.
platform::Grant permission_grant() {
  platform::Grant grant;
  grant.windows = {"desk-*", "settings"};
  // Grouping does not affect what is granted: moving a name from one listed table to another
  // leaves the same names in the grant.
  for (const auto& set : kGrantedSets) {
    for (auto operation : set.operations) grant.operations.emplace(operation);
  }
  // Having opener:open_url among the operations says nothing about addresses; the schemes are
  // listed here, and "file:" is not one of them.
  grant.opener_scope = {"mailto:*", "tel:*", "http://*", "https://*"};
  return grant;
}

}  // namespace corvastel::config
