// The command names: exact, case-sensitive lookup over the host's commands.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/dispatch/command_name.h"

namespace corvastel::app::dispatch {
namespace {

// Checks that find_command and command_name undo each other for the names listed here, and that
// altered spellings find nothing. The first test walks this list, so a command left out of it goes
// unchecked instead of failing.
const std::vector<std::string_view> kNames = {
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

TEST(DispatchCommandName, EveryNameFindsItsOwnCommand) {
  for (auto name : kNames) {
    const auto command = find_command(name);
    // Ends the test at the first name not found, because the next line dereferences the optional.
    ASSERT_TRUE(command.has_value()) << name;
    EXPECT_EQ(command_name(*command), name);
  }
}

TEST(DispatchCommandName, NamesDifferingInAnyByteAreUnknown) {
  // Built with explicit lengths where a NUL is inside: from the bare literal "doc\0get" a string
  // would stop at the NUL and hold just "doc".
  const std::vector<std::string> unknown = {
      "Doc_get",
      "doc_get ",
      " doc_get",
      "DOC_GET",
      "doc-get",
      "doc_ge",
      "",
      std::string(30, 'a'),
      "set_windows_icons_hidde",
      "set_windows_icons_hiddenX",
      std::string("doc\0get", 7),
      std::string("os_locale\0", 10),
      "list_folders",
      "watch_get",
  };
  for (const auto& name : unknown) {
    EXPECT_FALSE(find_command(name).has_value()) << "[" << name << "]";
  }
}

}  // namespace
}  // namespace corvastel::app::dispatch
