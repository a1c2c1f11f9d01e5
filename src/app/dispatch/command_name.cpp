/*
 * Maps command names to enumerators and back. The lookup picks a group by the length of the name
 * and then compares whole names within that group, so a name listed under the wrong length is
 * never found. The way back indexes a table by the enumerator's number. A new command therefore
 * needs an enumerator, a row in the group of its length and a name at the same position in the
 * table.
 */
#include "app/dispatch/command_name.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace corvastel::app::dispatch {
namespace {

using Entry = std::pair<std::string_view, Command>;

// Compares whole names in the listed order. "doc_Get" has 7 bytes and reaches the group of
// doc_get, but the case differs and the answer is nullopt.
std::optional<Command> match(std::string_view name, std::initializer_list<Entry> entries) {
  for (const auto& [candidate, command] : entries) {
    if (candidate == name) return command;
  }
  return std::nullopt;
}

}  // namespace

// Names are 7 to 24 bytes long; the length picks the few names to compare.
std::optional<Command> find_command(std::string_view name) {
  // "list_folder" has 11 bytes, so it is compared with get_folders and then matches the second of
  // four entries.
  switch (name.size()) {
    case 7:
      return match(name, {{"doc_get", Command::doc_get}, {"doc_set", Command::doc_set}});
    case 9:
      return match(name, {{"os_locale", Command::os_locale},
                          {"desk_info", Command::desk_info},
                          {"watch_set", Command::watch_set},
                          {"open_item", Command::open_item}});
    case 10:
      return match(name, {{"move_items", Command::move_items},
                          {"shell_menu", Command::shell_menu},
                          {"get_system", Command::get_system},
                          {"desk_cover", Command::desk_cover}});
    case 11:
      return match(name, {{"get_folders", Command::get_folders},
                          {"list_folder", Command::list_folder},
                          {"rename_item", Command::rename_item},
                          {"trash_items", Command::trash_items}});
    case 12:
      return match(name, {{"list_desktop", Command::list_desktop}});
    case 13:
      return match(name, {{"open_settings", Command::open_settings},
                          {"create_folder", Command::create_folder},
                          {"desk_backdrop", Command::desk_backdrop}});
    case 14:
      return match(name, {{"clipboard_copy", Command::clipboard_copy}});
    case 15:
      return match(name, {{"set_tray_locale", Command::set_tray_locale},
                          {"clipboard_paste", Command::clipboard_paste},
                          {"clipboard_files", Command::clipboard_files},
                          {"rename_launcher", Command::rename_launcher},
                          {"set_desk_opaque", Command::set_desk_opaque}});
    case 17:
      return match(name, {{"start_native_drag", Command::start_native_drag}});
    case 19:
      return match(name, {{"cursor_over_foreign", Command::cursor_over_foreign}});
    case 20:
      return match(name, {{"windows_icons_hidden", Command::windows_icons_hidden}});
    case 24:
      return match(name, {{"set_windows_icons_hidden", Command::set_windows_icons_hidden}});
    // Lengths without a command, such as 0, 8 or 16, end here without a comparison.
    default:
      return std::nullopt;
  }
}

std::string_view command_name(Command command) {
  // In the order of the enumeration.
  static constexpr std::array<std::string_view, 28> kNames = {
      "doc_get",
      "doc_set",
      "os_locale",
      "open_settings",
      "set_tray_locale",
      "windows_icons_hidden",
      "set_windows_icons_hidden",
      "desk_info",
      "get_system",
      "cursor_over_foreign",
      "open_item",
      "shell_menu",
      "clipboard_copy",
      "clipboard_paste",
      "clipboard_files",
      "start_native_drag",
      "get_folders",
      "list_desktop",
      "list_folder",
      "watch_set",
      "rename_item",
      "rename_launcher",
      "create_folder",
      "move_items",
      "trash_items",
      "desk_backdrop",
      "set_desk_opaque",
      "desk_cover",
  };
  // Enumerators count from 0, so desk_cover, the last, is 27, and 27 + 1 must equal the 28 names.
  // A command added after desk_cover has to replace it in this test, which checks the count but
  // not the order of the names.
  static_assert(static_cast<size_t>(Command::desk_cover) + 1 == kNames.size());
  // The index is not range-checked, so the argument must be a declared enumerator.
  return kNames[static_cast<size_t>(command)];
}

}  // namespace corvastel::app::dispatch
