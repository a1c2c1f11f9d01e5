#pragma once
// Paths beginning with "::" name the desktop's virtual items. Here each has
// the icon that stands for it and the place where opening it leads.
#include <optional>
#include <string>
#include <string_view>

namespace corvastel::shell {

// At least two bytes, the first two "::".
bool is_shell_path(std::string_view path);

struct ShellItem {
  std::string_view icon_name;  // in the icon theme
  std::string_view location;   // a GIO address; "~" for the home folder, "" for none
};

// The virtual item a "::" path names (its identifier matched without regard
// to letter case), or nothing.
std::optional<ShellItem> shell_item(std::string_view path);

}  // namespace corvastel::shell
