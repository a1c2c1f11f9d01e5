#pragma once
// The host's command names and their exact, case-sensitive lookup.
#include <optional>
#include <string_view>

namespace corvastel::app::dispatch {

enum class Command {
  doc_get,
  doc_set,
  os_locale,
  open_settings,
  set_tray_locale,
  windows_icons_hidden,
  set_windows_icons_hidden,
  desk_info,
  get_system,
  cursor_over_foreign,
  open_item,
  shell_menu,
  clipboard_copy,
  clipboard_paste,
  clipboard_files,
  start_native_drag,
  get_folders,
  list_desktop,
  list_folder,
  watch_set,
  rename_item,
  rename_launcher,
  create_folder,
  move_items,
  trash_items,
  desk_backdrop,
  set_desk_opaque,
  desk_cover,
};

// The command of that exact name, byte for byte; absent for any other.
std::optional<Command> find_command(std::string_view name);

std::string_view command_name(Command command);

}  // namespace corvastel::app::dispatch
